#pragma once
// The layout language: a layout is filled by print calls, then closed.
//   "@p[r,c]" row r, column c (from 0); "@p[r]" row r, column 0
//   "@c[n]"   attribute of the text that follows
//   "@[n,x]"  x repeated n times; "@@" a literal "@"
//   "@f[pic]" field (a FieldBind argument); "@fd[pic]" plus a prompt text;
//   "@fd2[pic]" plus prompt and a second datum (range text or Datum);
//   "@fpd2[pic]" the same, protected.
// Numbers in codes may be "%d" or "%c" taking an int argument; outside codes
// "%d", "%ld", "%c", "%s" (widths and "0", "-" flags) format arguments as text,
// never as codes. A fault stops the program with the kit's layout error.
#include <any>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/field.h"

namespace vsk {

struct FieldBind {
  FieldVariable var;
  FieldRoutines routines;
};
struct Datum {
  std::any value;
};
using LayoutArg = std::variant<long long, std::string, FieldBind, Datum>;

// A layout cell; attr -1 takes the editor's text attribute.
struct LayoutCell {
  std::uint8_t ch = ' ';
  int attr = -1;
};

// Layout error numbers.
namespace layout_error {
inline constexpr int kUnknownCode = 1;
inline constexpr int kMissingBracket = 2;
inline constexpr int kBadNumber = 3;
inline constexpr int kMissingArgument = 4;
inline constexpr int kWrongArgument = 5;
inline constexpr int kClosed = 6;
inline constexpr int kBadConversion = 7;
inline constexpr int kTooLarge = 8;
inline constexpr int kEmptyPicture = 9;
}  // namespace layout_error

// "C-scape: Error Number %d in menu_Printf() %d." (the second number is the
// offset in the format).
std::string layout_error_text(int number, int offset);

class Layout {
 public:
  Layout& print(std::string_view format, std::initializer_list<LayoutArg> args = {});
  Layout& print(std::string_view format, const std::vector<LayoutArg>& args);
  Layout& print(std::string_view format, std::span<const LayoutArg> args);
  // Layout codes without "%" conversions.
  Layout& raw(std::string_view text);
  // Help text: as raw, and "@12[Kanaalinvoer]" becomes a link, a one-line
  // field that shows the text (its record) and carries the number (user);
  // an "@" before anything else is a literal "@".
  Layout& raw_with_links(std::string_view text);
  void close() { closed_ = true; }
  bool closed() const { return closed_; }

  int height() const { return static_cast<int>(rows_.size()); }
  int width() const;
  // A cell, blank outside what was written.
  LayoutCell at(int row, int col) const;
  // The cells written on a row (none outside the layout); blank after them.
  std::span<const LayoutCell> row(int row) const;
  std::vector<Field>& fields() { return fields_; }
  const std::vector<Field>& fields() const { return fields_; }

 private:
  friend struct LayoutParser;
  void put(std::uint8_t ch);
  void put_run(std::string_view text);
  std::vector<std::vector<LayoutCell>> rows_;
  std::vector<Field> fields_;
  int row_ = 0;
  int col_ = 0;
  int attr_ = -1;
  bool closed_ = false;
};

}  // namespace vsk
