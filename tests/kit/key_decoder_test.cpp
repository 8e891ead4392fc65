// Terminal escape sequences, characters and curses key names to PC keys.
#include "kit/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace vsk {
namespace {

struct SeqCase {
  const char* seq;
  SequenceMatch match;
  Key key;
};

// "\x1b[1;5H" as "Esc_Br1Semi5H": a test name of letters, digits and '_'.
std::string sequence_name(std::string_view seq) {
  if (seq.empty()) return "Empty";
  std::string name;
  for (const char c : seq) {
    if (c == '\x1b') name += "Esc_";
    else if (c == '[') name += "Br";
    else if (c == '~') name += "Tilde";
    else if (c == ';') name += "Semi";
    else if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else name += 'x' + std::to_string(static_cast<unsigned char>(c));
  }
  return name;
}

void PrintTo(const SeqCase& c, std::ostream* os) { *os << sequence_name(c.seq); }

class Sequences : public testing::TestWithParam<SeqCase> {};

TEST_P(Sequences, DecodeToBiosKeys) {
  const auto r = key_from_sequence(GetParam().seq);
  EXPECT_EQ(r.match, GetParam().match);
  EXPECT_EQ(r.key, GetParam().key);
}

constexpr auto F = SequenceMatch::full;
constexpr auto P = SequenceMatch::partial;
constexpr auto N = SequenceMatch::none;

INSTANTIATE_TEST_SUITE_P(
    Xterm, Sequences,
    testing::Values(
        SeqCase{"\x1b[A", F, keys::up}, SeqCase{"\x1b[B", F, keys::down},
        SeqCase{"\x1b[C", F, keys::right}, SeqCase{"\x1b[D", F, keys::left},
        SeqCase{"\x1b[H", F, keys::home}, SeqCase{"\x1b[F", F, keys::end},
        SeqCase{"\x1bOH", F, keys::home}, SeqCase{"\x1bOF", F, keys::end},
        SeqCase{"\x1bOA", F, keys::up}, SeqCase{"\x1bOP", F, keys::f1},
        SeqCase{"\x1bOS", F, keys::f4}, SeqCase{"\x1b[15~", F, keys::f5},
        SeqCase{"\x1b[17~", F, keys::f6}, SeqCase{"\x1b[21~", F, keys::f10},
        SeqCase{"\x1b[11~", F, keys::f1}, SeqCase{"\x1b[[A", F, keys::f1},
        SeqCase{"\x1b[[E", F, keys::f5}, SeqCase{"\x1b[2~", F, keys::ins},
        SeqCase{"\x1b[3~", F, keys::del}, SeqCase{"\x1b[5~", F, keys::pgup},
        SeqCase{"\x1b[6~", F, keys::pgdn}, SeqCase{"\x1b[1~", F, keys::home},
        SeqCase{"\x1b[4~", F, keys::end}, SeqCase{"\x1b[7~", F, keys::home},
        SeqCase{"\x1b[8~", F, keys::end}, SeqCase{"\x1b[Z", F, keys::shift_tab},
        SeqCase{"\x1b[1;5H", F, keys::ctrl_home}, SeqCase{"\x1b[1;5F", F, keys::ctrl_end},
        SeqCase{"\x1b[5;5~", F, keys::ctrl_pgup}, SeqCase{"\x1b[6;5~", F, keys::ctrl_pgdn},
        SeqCase{"\x1b[1;5D", F, keys::ctrl_left}, SeqCase{"\x1b[1;5C", F, keys::ctrl_right},
        // Other modifiers give the plain key.
        SeqCase{"\x1b[1;2H", F, keys::home}, SeqCase{"\x1b[6;3~", F, keys::pgdn},
        // Prefixes wait for more.
        SeqCase{"\x1b", P, 0}, SeqCase{"\x1b[", P, 0}, SeqCase{"\x1b[1", P, 0},
        SeqCase{"\x1b[1;", P, 0}, SeqCase{"\x1b[1;5", P, 0}, SeqCase{"\x1bO", P, 0},
        SeqCase{"\x1b[[", P, 0},
        // Unknown or broken.
        SeqCase{"\x1b[99~", N, 0}, SeqCase{"\x1b[1;5X", N, 0}, SeqCase{"\x1bx", N, 0},
        SeqCase{"\x1b[A~", N, 0}, SeqCase{"\x1bOPQ", N, 0}, SeqCase{"A", N, 0},
        SeqCase{"", N, 0}, SeqCase{"\x1b[[F", N, 0},
        SeqCase{"\x1b[99999999999999999999~", N, 0}),
    [](const auto& info) { return sequence_name(info.param.seq); });

TEST(KeyFromChar, ControlAndPrintable) {
  struct Case {
    char32_t ch;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {0x1B, keys::esc},       {0x08, keys::backspace}, {0x7F, keys::backspace},
      {0x09, keys::tab},       {0x0D, keys::enter},     {0x0A, keys::enter},
      {0x03, keys::ctrl_c},    {U'a', 0x1E61},          {U'A', 0x1E41},
      {U'1', 0x0231},          {U'0', 0x0B30},          {U' ', keys::space},
      {U'ä', 0x0084},          {U'ß', 0x00E1},          {U'€', std::nullopt},
      {0x00, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(key_from_char(c.ch), c.key) << std::hex << static_cast<unsigned>(c.ch);
}

TEST(KeyFromCursesName, FunctionNavigationAndCtrlKeys) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {"KEY_F(1)", keys::f1},      {"KEY_F(10)", keys::f10},       {"KEY_F(11)", std::nullopt},
      {"KEY_HOME", keys::home},    {"KEY_END", keys::end},         {"KEY_PPAGE", keys::pgup},
      {"KEY_NPAGE", keys::pgdn},   {"KEY_IC", keys::ins},          {"KEY_DC", keys::del},
      {"KEY_UP", keys::up},        {"KEY_DOWN", keys::down},       {"KEY_LEFT", keys::left},
      {"KEY_RIGHT", keys::right},  {"KEY_BACKSPACE", keys::backspace},
      {"KEY_ENTER", keys::enter},  {"KEY_BTAB", keys::shift_tab},  {"kHOM5", keys::ctrl_home},
      {"kEND5", keys::ctrl_end},   {"kNXT5", keys::ctrl_pgdn},     {"kPRV5", keys::ctrl_pgup},
      {"kLFT5", keys::ctrl_left},  {"kRIT5", keys::ctrl_right},    {"kUP5", std::nullopt},
      {"KEY_MOUSE", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(key_from_curses_name(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace vsk
