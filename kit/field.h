#pragma once
// A field of a screen editor: picture, shown text, variable and five routines.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "kit/keys.h"

namespace vsk {

class Editor;
struct Field;

struct FieldRoutines {
  // On entering the field.
  std::function<void(Editor&, Field&)> enter;
  // On leaving; false keeps the cursor in the field. Missing: accept.
  std::function<bool(Editor&, Field&)> exit;
  // Sees each key first; true when it consumed the key.
  std::function<bool(Editor&, Field&, Key)> key;
  // Variable to shown text, and back.
  std::function<void(Editor&, Field&)> screen_enter;
  std::function<void(Editor&, Field&)> screen_exit;
  // False for a field kind that handles every key itself: a key its key
  // routine leaves is dropped instead of going to Editor::default_key (so
  // nothing falls through to Return-ends-the-form).
  bool default_keys = true;
};

// What a field edits. Texts are CP437.
using FieldVariable = std::variant<std::monostate, std::string*, std::int16_t*, std::int32_t*,
                                   std::uint8_t*, std::uint16_t*, std::uint32_t*>;

struct Field {
  int row = 0;  // in the layout
  int col = 0;
  std::string picture;  // '#' an input position, anything else literal
  std::string record;   // the characters at the input positions
  FieldVariable var;
  FieldRoutines routines;
  std::string prompt;  // "@fd": the prompt line
  std::string range;   // "@fd2": a range text
  std::any data;       // "@fd2": any other second datum (a choice list)
  bool is_protected = false;
  int cursor = 0;  // index into record
  int user = 0;    // free for the program

  int width() const { return static_cast<int>(record.size()); }
  // Column in the layout of input position i.
  int column_of(int i) const;
  // The picture with the record filled in.
  std::string shown() const;
};

// Sets the shown text, cut or blank-padded to the field width, without
// drawing (Editor::set_field_text draws).
void set_record(Field& f, std::string_view text);

// The digits of a shown text as a number: blanks skipped, an optional sign,
// then decimal digits; nothing when there are none or anything else.
std::optional<long long> parse_decimal(std::string_view text);

}  // namespace vsk
