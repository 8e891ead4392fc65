#pragma once
// Terminal input to BIOS key codes, as pure functions.
#include <optional>
#include <string_view>

#include "kit/keys.h"

namespace vsk {

// A character typed (Unicode): control keys, then printable characters with
// their CP437 byte; nothing for a character CP437 lacks.
std::optional<Key> key_from_char(char32_t ch);

// A curses key by its name (keyname(): "KEY_F(1)", "KEY_HOME", "kHOM5", ...).
std::optional<Key> key_from_curses_name(std::string_view name);

// A raw escape sequence, ESC included ("\x1b[1;5H").
enum class SequenceMatch { none, partial, full };
struct SequenceResult {
  SequenceMatch match = SequenceMatch::none;
  Key key = 0;
};
SequenceResult key_from_sequence(std::string_view seq);

}  // namespace vsk
