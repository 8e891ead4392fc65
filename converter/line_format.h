#pragma once
// The printf-like placeholders of the printout template. The template is
// data, so it is never handed to printf: only "%.Ns", "%.Nd", "%.Nx" (the
// precision optional) and "%%" are understood, and anything else is copied
// as it stands.
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vsk {

using FormatArg = std::variant<std::string, long long>;

// Fills the placeholders from `args` in order. %.Ns keeps at most N
// characters, %.Nd and %.Nx write at least N digits (x in upper case). A
// placeholder without an argument stays as it stands; a text given for d or x
// is written as it is, a number given for s in decimal.
std::string format_line(std::string_view format, std::span<const FormatArg> args);

// A format read once, for many lines: literal text and placeholders in turn.
struct LineFormat {
  struct Piece {
    std::string_view text;  // literal text, or the placeholder as it stands
    char conversion = 0;    // 's', 'd' or 'x'; 0 for literal text
    std::size_t precision = 0;
    bool has_precision = false;
  };
  std::vector<Piece> pieces;
};
// Points into `format`, which must outlive the result.
LineFormat parse_line_format(std::string_view format);
// Appends the line to `out`.
void format_line_into(std::string& out, const LineFormat& format, std::span<const FormatArg> args);

}  // namespace vsk
