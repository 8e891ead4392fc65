#include "kit/key_decoder.h"

#include <array>
#include <utility>

#include "model/cp437.h"

namespace vsk {

std::optional<Key> key_from_char(char32_t ch) {
  switch (ch) {
    case 0x1B: return keys::kEsc;
    case 0x08:
    case 0x7F: return keys::kBackspace;
    case 0x09: return keys::kTab;
    case 0x0A:
    case 0x0D: return keys::kEnter;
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
  static constexpr std::pair<std::string_view, Key> kTable[] = {
      {"KEY_F(1)", keys::kF1},       {"KEY_F(2)", keys::kF2},        {"KEY_F(3)", keys::kF3},
      {"KEY_F(4)", keys::kF4},       {"KEY_F(5)", keys::kF5},        {"KEY_F(6)", keys::kF6},
      {"KEY_F(7)", keys::kF7},       {"KEY_F(8)", keys::kF8},        {"KEY_F(9)", keys::kF9},
      {"KEY_F(10)", keys::kF10},     {"KEY_HOME", keys::kHome},      {"KEY_UP", keys::kUp},
      {"KEY_PPAGE", keys::kPgUp},    {"KEY_LEFT", keys::kLeft},      {"KEY_RIGHT", keys::kRight},
      {"KEY_END", keys::kEnd},       {"KEY_DOWN", keys::kDown},      {"KEY_NPAGE", keys::kPgDn},
      {"KEY_IC", keys::kIns},        {"KEY_DC", keys::kDel},         {"KEY_BACKSPACE", keys::kBackspace},
      {"KEY_ENTER", keys::kEnter},   {"KEY_BTAB", keys::kShiftTab}, {"KEY_A1", keys::kHome},
      {"KEY_A3", keys::kPgUp},       {"KEY_C1", keys::kEnd},         {"KEY_C3", keys::kPgDn},
      {"KEY_FIND", keys::kHome},     {"KEY_SELECT", keys::kEnd},     {"kHOM5", keys::kCtrlHome},
      {"kEND5", keys::kCtrlEnd},    {"kNXT5", keys::kCtrlPgDn},    {"kPRV5", keys::kCtrlPgUp},
      {"kLFT5", keys::kCtrlLeft},   {"kRIT5", keys::kCtrlRight},   {"KEY_LL", keys::kEnd},
  };
  for (const auto& [n, k] : kTable)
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
    case 'A': return keys::kUp;
    case 'B': return keys::kDown;
    case 'C': return ctrl ? keys::kCtrlRight : keys::kRight;
    case 'D': return ctrl ? keys::kCtrlLeft : keys::kLeft;
    case 'H': return ctrl ? keys::kCtrlHome : keys::kHome;
    case 'F': return ctrl ? keys::kCtrlEnd : keys::kEnd;
    case 'P': return keys::kF1;
    case 'Q': return keys::kF2;
    case 'R': return keys::kF3;
    case 'S': return keys::kF4;
    default: return std::nullopt;
  }
}

// "\e[n~" with its modifier.
std::optional<Key> tilde_key(int n, bool ctrl) {
  switch (n) {
    case 1: case 7: return ctrl ? keys::kCtrlHome : keys::kHome;
    case 2: return keys::kIns;
    case 3: return keys::kDel;
    case 4: case 8: return ctrl ? keys::kCtrlEnd : keys::kEnd;
    case 5: return ctrl ? keys::kCtrlPgUp : keys::kPgUp;
    case 6: return ctrl ? keys::kCtrlPgDn : keys::kPgDn;
    case 11: return keys::kF1;
    case 12: return keys::kF2;
    case 13: return keys::kF3;
    case 14: return keys::kF4;
    case 15: return keys::kF5;
    case 17: return keys::kF6;
    case 18: return keys::kF7;
    case 19: return keys::kF8;
    case 20: return keys::kF9;
    case 21: return keys::kF10;
    default: return std::nullopt;
  }
}

SequenceResult csi(std::string_view body) {
  // Linux console function keys: "\e[[A" to "\e[[E".
  if (!body.empty() && body[0] == '[') {
    if (body.size() == 1) return partial();
    if (body.size() == 2 && body[1] >= 'A' && body[1] <= 'E')
      return full(static_cast<Key>(keys::kF1 + ((body[1] - 'A') << 8)));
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
    else if (c == 'Z') k = keys::kShiftTab;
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
