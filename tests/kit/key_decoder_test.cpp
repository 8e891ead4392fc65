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

constexpr auto kFull = SequenceMatch::full;
constexpr auto kPartial = SequenceMatch::partial;
constexpr auto kNone = SequenceMatch::none;

INSTANTIATE_TEST_SUITE_P(
    Xterm, Sequences,
    testing::Values(
        SeqCase{"\x1b[A", kFull, keys::kUp}, SeqCase{"\x1b[B", kFull, keys::kDown},
        SeqCase{"\x1b[C", kFull, keys::kRight}, SeqCase{"\x1b[D", kFull, keys::kLeft},
        SeqCase{"\x1b[H", kFull, keys::kHome}, SeqCase{"\x1b[F", kFull, keys::kEnd},
        SeqCase{"\x1bOH", kFull, keys::kHome}, SeqCase{"\x1bOF", kFull, keys::kEnd},
        SeqCase{"\x1bOA", kFull, keys::kUp}, SeqCase{"\x1bOP", kFull, keys::kF1},
        SeqCase{"\x1bOS", kFull, keys::kF4}, SeqCase{"\x1b[15~", kFull, keys::kF5},
        SeqCase{"\x1b[17~", kFull, keys::kF6}, SeqCase{"\x1b[21~", kFull, keys::kF10},
        SeqCase{"\x1b[11~", kFull, keys::kF1}, SeqCase{"\x1b[[A", kFull, keys::kF1},
        SeqCase{"\x1b[[E", kFull, keys::kF5}, SeqCase{"\x1b[2~", kFull, keys::kIns},
        SeqCase{"\x1b[3~", kFull, keys::kDel}, SeqCase{"\x1b[5~", kFull, keys::kPgUp},
        SeqCase{"\x1b[6~", kFull, keys::kPgDn}, SeqCase{"\x1b[1~", kFull, keys::kHome},
        SeqCase{"\x1b[4~", kFull, keys::kEnd}, SeqCase{"\x1b[7~", kFull, keys::kHome},
        SeqCase{"\x1b[8~", kFull, keys::kEnd}, SeqCase{"\x1b[Z", kFull, keys::kShiftTab},
        SeqCase{"\x1b[1;5H", kFull, keys::kCtrlHome}, SeqCase{"\x1b[1;5F", kFull, keys::kCtrlEnd},
        SeqCase{"\x1b[5;5~", kFull, keys::kCtrlPgUp}, SeqCase{"\x1b[6;5~", kFull, keys::kCtrlPgDn},
        SeqCase{"\x1b[1;5D", kFull, keys::kCtrlLeft}, SeqCase{"\x1b[1;5C", kFull, keys::kCtrlRight},
        // Other modifiers give the plain key.
        SeqCase{"\x1b[1;2H", kFull, keys::kHome}, SeqCase{"\x1b[6;3~", kFull, keys::kPgDn},
        // Prefixes wait for more.
        SeqCase{"\x1b", kPartial, 0}, SeqCase{"\x1b[", kPartial, 0}, SeqCase{"\x1b[1", kPartial, 0},
        SeqCase{"\x1b[1;", kPartial, 0}, SeqCase{"\x1b[1;5", kPartial, 0}, SeqCase{"\x1bO", kPartial, 0},
        SeqCase{"\x1b[[", kPartial, 0},
        // Unknown or broken.
        SeqCase{"\x1b[99~", kNone, 0}, SeqCase{"\x1b[1;5X", kNone, 0}, SeqCase{"\x1bx", kNone, 0},
        SeqCase{"\x1b[A~", kNone, 0}, SeqCase{"\x1bOPQ", kNone, 0}, SeqCase{"A", kNone, 0},
        SeqCase{"", kNone, 0}, SeqCase{"\x1b[[F", kNone, 0},
        SeqCase{"\x1b[99999999999999999999~", kNone, 0}),
    [](const auto& info) { return sequence_name(info.param.seq); });

TEST(KeyFromChar, ControlAndPrintable) {
  struct Case {
    char32_t ch;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {0x1B, keys::kEsc},       {0x08, keys::kBackspace}, {0x7F, keys::kBackspace},
      {0x09, keys::kTab},       {0x0D, keys::kEnter},     {0x0A, keys::kEnter},
      {0x03, keys::kCtrlC},    {U'a', 0x1E61},          {U'A', 0x1E41},
      {U'1', 0x0231},          {U'0', 0x0B30},          {U' ', keys::kSpace},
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
      {"KEY_F(1)", keys::kF1},      {"KEY_F(10)", keys::kF10},       {"KEY_F(11)", std::nullopt},
      {"KEY_HOME", keys::kHome},    {"KEY_END", keys::kEnd},         {"KEY_PPAGE", keys::kPgUp},
      {"KEY_NPAGE", keys::kPgDn},   {"KEY_IC", keys::kIns},          {"KEY_DC", keys::kDel},
      {"KEY_UP", keys::kUp},        {"KEY_DOWN", keys::kDown},       {"KEY_LEFT", keys::kLeft},
      {"KEY_RIGHT", keys::kRight},  {"KEY_BACKSPACE", keys::kBackspace},
      {"KEY_ENTER", keys::kEnter},  {"KEY_BTAB", keys::kShiftTab},  {"kHOM5", keys::kCtrlHome},
      {"kEND5", keys::kCtrlEnd},   {"kNXT5", keys::kCtrlPgDn},     {"kPRV5", keys::kCtrlPgUp},
      {"kLFT5", keys::kCtrlLeft},  {"kRIT5", keys::kCtrlRight},    {"kUP5", std::nullopt},
      {"KEY_MOUSE", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(key_from_curses_name(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace vsk
