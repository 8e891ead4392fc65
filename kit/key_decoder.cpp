#include "kit/key_decoder.h"

#include <array>
#include <utility>

#include "model/cp437.h"

namespace vsk {

std::optional<Key> key_from_char(char32_t ch) {
  switch (ch) {
    case 0x1B: return keys::esc;
    case 0x08:
    case 0x7F: return keys::backspace;
    case 0x09: return keys::tab;
    case 0x0A:
    case 0x0D: return keys::enter;
    default: break;
  }
  if (ch >= 0x01 && ch < 0x20) {
    // Ctrl and a letter: the letter's scan code with the control character.
    const Key letter = key_for_char(static_cast<std::uint8_t>('a' + ch - 1));
    return static_cast<Key>((letter & 0xFF00) | ch);
  }
  if (ch < 0x20) return std::nullopt;
  const auto b = unicode_to_cp437(ch);
  if (!b || *b < 0x20) return std::nullopt;
  return key_for_char(*b);
}

std::optional<Key> key_from_curses_name(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> table[] = {
      {"KEY_F(1)", keys::f1},       {"KEY_F(2)", keys::f2},        {"KEY_F(3)", keys::f3},
      {"KEY_F(4)", keys::f4},       {"KEY_F(5)", keys::f5},        {"KEY_F(6)", keys::f6},
      {"KEY_F(7)", keys::f7},       {"KEY_F(8)", keys::f8},        {"KEY_F(9)", keys::f9},
      {"KEY_F(10)", keys::f10},     {"KEY_HOME", keys::home},      {"KEY_UP", keys::up},
      {"KEY_PPAGE", keys::pgup},    {"KEY_LEFT", keys::left},      {"KEY_RIGHT", keys::right},
      {"KEY_END", keys::end},       {"KEY_DOWN", keys::down},      {"KEY_NPAGE", keys::pgdn},
      {"KEY_IC", keys::ins},        {"KEY_DC", keys::del},         {"KEY_BACKSPACE", keys::backspace},
      {"KEY_ENTER", keys::enter},   {"KEY_BTAB", keys::shift_tab}, {"KEY_A1", keys::home},
      {"KEY_A3", keys::pgup},       {"KEY_C1", keys::end},         {"KEY_C3", keys::pgdn},
      {"KEY_FIND", keys::home},     {"KEY_SELECT", keys::end},     {"kHOM5", keys::ctrl_home},
      {"kEND5", keys::ctrl_end},    {"kNXT5", keys::ctrl_pgdn},    {"kPRV5", keys::ctrl_pgup},
      {"kLFT5", keys::ctrl_left},   {"kRIT5", keys::ctrl_right},   {"KEY_LL", keys::end},
  };
  for (const auto& [n, k] : table)
    if (n == name) return k;
  return std::nullopt;
}

namespace {

constexpr SequenceResult full(Key k) { return {SequenceMatch::full, k}; }
constexpr SequenceResult partial() { return {SequenceMatch::partial, 0}; }
constexpr SequenceResult none() { return {SequenceMatch::none, 0}; }

// The final letter of CSI and SS3 sequences; ctrl: modifier 5.
std::optional<Key> letter_key(char final, bool ctrl) {
  switch (final) {
    case 'A': return keys::up;
    case 'B': return keys::down;
    case 'C': return ctrl ? keys::ctrl_right : keys::right;
    case 'D': return ctrl ? keys::ctrl_left : keys::left;
    case 'H': return ctrl ? keys::ctrl_home : keys::home;
    case 'F': return ctrl ? keys::ctrl_end : keys::end;
    case 'P': return keys::f1;
    case 'Q': return keys::f2;
    case 'R': return keys::f3;
    case 'S': return keys::f4;
    default: return std::nullopt;
  }
}

// "\e[n~" with its modifier.
std::optional<Key> tilde_key(int n, bool ctrl) {
  switch (n) {
    case 1: case 7: return ctrl ? keys::ctrl_home : keys::home;
    case 2: return keys::ins;
    case 3: return keys::del;
    case 4: case 8: return ctrl ? keys::ctrl_end : keys::end;
    case 5: return ctrl ? keys::ctrl_pgup : keys::pgup;
    case 6: return ctrl ? keys::ctrl_pgdn : keys::pgdn;
    case 11: return keys::f1;
    case 12: return keys::f2;
    case 13: return keys::f3;
    case 14: return keys::f4;
    case 15: return keys::f5;
    case 17: return keys::f6;
    case 18: return keys::f7;
    case 19: return keys::f8;
    case 20: return keys::f9;
    case 21: return keys::f10;
    default: return std::nullopt;
  }
}

SequenceResult csi(std::string_view body) {
  // Linux console function keys: "\e[[A" to "\e[[E".
  if (!body.empty() && body[0] == '[') {
    if (body.size() == 1) return partial();
    if (body.size() == 2 && body[1] >= 'A' && body[1] <= 'E')
      return full(static_cast<Key>(keys::f1 + ((body[1] - 'A') << 8)));
    return none();
  }
  std::array<int, 2> params{0, 1};
  int index = 0;
  bool digits = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c >= '0' && c <= '9') {
      if (index < 2) params[index] = (digits ? params[index] * 10 : 0) + (c - '0');
      if (params[0] > 1000 || params[1] > 1000) return none();
      digits = true;
      continue;
    }
    if (c == ';') {
      ++index;
      digits = false;
      if (index > 1) params[1] = 1;
      continue;
    }
    if (i + 1 != body.size()) return none();
    const bool ctrl = index >= 1 && params[1] == 5;
    std::optional<Key> k;
    if (c == '~') k = tilde_key(params[0], ctrl);
    else if (c == 'Z') k = keys::shift_tab;
    else k = letter_key(c, ctrl);
    return k ? full(*k) : none();
  }
  return partial();
}

}  // namespace

SequenceResult key_from_sequence(std::string_view seq) {
  if (seq.empty() || seq[0] != '\x1b') return none();
  if (seq.size() == 1) return partial();
  if (seq[1] == '[') return csi(seq.substr(2));
  if (seq[1] == 'O') {
    if (seq.size() == 2) return partial();
    if (seq.size() > 3) return none();
    const auto k = letter_key(seq[2], false);
    return k ? full(*k) : none();
  }
  return none();
}

}  // namespace vsk
