#include "kit/key_decoder.h"

namespace vsk {
std::optional<Key> key_from_char(char32_t) { return std::nullopt; }
std::optional<Key> key_from_curses_name(std::string_view) { return std::nullopt; }
SequenceResult key_from_sequence(std::string_view) { return {}; }
}  // namespace vsk
