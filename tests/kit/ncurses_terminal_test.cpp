// The ncurses terminal in a pseudo-terminal with an xterm model.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/pty_screen.h"

namespace vsk {
namespace {

using e2e::LaunchOptions;
using e2e::PtyScreen;

LaunchOptions probe(int rows = 25, std::vector<std::string> args = {}) {
  return {KIT_NCURSES_PROBE, std::move(args), "", rows, 80, {}};
}

TEST(NcursesTerminal, DrawsCp437GlyphsInPcColours) {
  PtyScreen s(probe());
  ASSERT_TRUE(s.wait_for_texts({"äÄ═╖█", "bright", "bottom"}));
  EXPECT_TRUE(s.alt_screen());
  const auto c = s.cell(0, 0);
  EXPECT_EQ(c.bg.index, 4);  // PC blue
  EXPECT_TRUE(c.fg.index == 11 || (c.fg.index == 3 && c.bold)) << c.fg.index;  // yellow
  EXPECT_EQ(s.cell(1, 0).bg.index, 5);
  EXPECT_EQ(s.row_text(24).substr(0, 6), "bottom");
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.cursor_visible());
}

TEST(NcursesTerminal, TerminalKeysBecomeBiosCodes) {
  struct Case {
    std::string bytes;
    const char* code;
  };
  const Case cases[] = {
      {"\x1b[1;5H", "7700"}, {"\x1b[1;5F", "7500"}, {"\x1b[5;5~", "8400"}, {"\x1b[6;5~", "7600"},
      {"\x1b[1;5D", "7300"}, {"\x1b[1;5C", "7400"}, {"\x1bOP", "3B00"},    {"\x1b[21~", "4400"},
      {"\x1b[A", "4800"},    {"\x1b[6~", "5100"},   {"\x1b[3~", "5300"},   {"\x7f", "0E08"},
      {"\x08", "0E08"},      {"\t", "0F09"},        {"\x1b[Z", "0F00"},    {"\r", "1C0D"},
      {"1", "0231"},         {"ä", "0084"},
      // Ctrl-C is a key, not SIGINT: a screen may ask before the program ends.
      {"\x03", "2E03"},
  };
  PtyScreen s(probe());
  ASSERT_TRUE(s.wait_for_text("bottom"));
  int n = 0;
  for (const auto& c : cases) {
    s.send(c.bytes);
    const std::string want = std::string("KEY ") + c.code + " #" + std::to_string(++n) + " ";
    EXPECT_TRUE(s.wait_for_text(want, std::chrono::milliseconds(3000))) << want << "\n" << s.row_text(3);
  }
  const std::string esc_seen = "KEY 011B #" + std::to_string(++n) + " ";
  EXPECT_TRUE(s.press_escape([&] { return s.screen_contains(esc_seen); }));
  s.send("\x1b[2~");
  EXPECT_TRUE(s.wait_for_text("KEY 5200 #" + std::to_string(++n) + " ins=1"));
  // ESC typed just before another key, both in one read: two keys, the
  // digit last (the count shows the ESC was not lost).
  s.send("\x1b" "5");
  n += 2;
  EXPECT_TRUE(s.wait_for_text("KEY 0635 #" + std::to_string(n) + " ")) << s.row_text(3);
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(NcursesTerminal, FatalStopRestoresAndReportsFailure) {
  PtyScreen s(probe());
  ASSERT_TRUE(s.wait_for_text("bottom"));
  s.send("f");
  EXPECT_EQ(s.wait_exit(), 70);
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_TRUE(s.screen_contains("Internal Error: probe"));
}

TEST(NcursesTerminal, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::string key;  // or, when empty, the signal
    int signo;
    std::optional<int> status;
  };
  const Case cases[] = {
      {"Exit", "e", 0, 3},
      {"UncaughtException", "x", SIGABRT, std::nullopt},  // abort after restoring
      // Signals from elsewhere end the program by themselves, after restoring.
      {"SIGTERM", "", SIGTERM, std::nullopt},
      {"SIGHUP", "", SIGHUP, std::nullopt},
      {"SIGINT", "", SIGINT, std::nullopt},
  };
  for (const auto& c : cases) {
    PtyScreen s(probe());
    ASSERT_TRUE(s.wait_for_text("bottom")) << c.name;
    if (c.key.empty()) s.signal(c.signo);
    else s.send(c.key);
    EXPECT_EQ(s.wait_exit(), c.status) << c.name;
    if (c.signo != 0) {
      EXPECT_EQ(s.end_signal(), c.signo) << c.name;
    }
    EXPECT_FALSE(s.alt_screen()) << c.name;
    EXPECT_TRUE(s.cursor_visible()) << c.name;
  }
}

// The message wraps at the terminal's width and says how to leave; ESC and
// Ctrl-C both do.
TEST(NcursesTerminal, SmallTerminalGetsAMessage) {
  for (const char* leave : {"\x1b", "\x03"}) {
    PtyScreen s({KIT_NCURSES_PROBE, {}, "", 12, 30, {}});
    const std::vector<std::string> lines = {"Terminal too small: need 80 x", "25, have 30 x 12. Enlarge the",
                                            "window, or press ESC to leave."};
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).starts_with(lines[2]); })) << s.screen_text();
    for (std::size_t r = 0; r < lines.size(); ++r) EXPECT_EQ(s.row_text(static_cast<int>(r)).substr(0, 30), lines[r] + std::string(30 - lines[r].size(), ' '));
    s.send(leave);
    // Leaving there is the user's choice, not a program fault.
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_FALSE(s.alt_screen());
    EXPECT_TRUE(s.output().find(": left at \"Terminal too small\": need 80 x 25, have 30 x 12.") !=
                std::string::npos)
        << s.output();
  }
}

// Where the terminal holds fewer than 43 rows, the 43-line mode is refused
// and the screen stays at 25 rows.
TEST(NcursesTerminal, FortyThreeLinesNeedAFortyThreeLineTerminal) {
  {
    PtyScreen s(probe(30, {"43"}));
    ASSERT_TRUE(s.wait_for_text("bottom")) << s.screen_text();
    EXPECT_EQ(s.row_text(24).substr(0, 6), "bottom");
    EXPECT_FALSE(s.screen_contains("too small")) << s.screen_text();
    s.send("q");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  PtyScreen s(probe(43, {"43"}));
  ASSERT_TRUE(s.wait_for_text("bottom"));
  EXPECT_EQ(s.row_text(42).substr(0, 6), "bottom");
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 0);
}

// What was drawn reaches the terminal before every wait, though nothing
// asked for it: a key read or peeked at, a poll for one, a time, a tone.
TEST(NcursesTerminal, ShowsWhatWasDrawnBeforeEveryWait) {
  struct Case {
    char command;
    bool ends_with_key;
  };
  const Case cases[] = {{'R', true}, {'P', true}, {'K', true}, {'T', false}, {'N', false}};
  for (const auto& c : cases) {
    const std::string name(1, c.command);
    PtyScreen s(probe());
    ASSERT_TRUE(s.wait_for_text("bottom")) << name;
    s.send(name);
    // The times and tones last 2 s: seen well before they end.
    EXPECT_TRUE(s.wait_for_text("waiting " + name, std::chrono::milliseconds(1500))) << name << "\n" << s.screen_text();
    EXPECT_FALSE(s.screen_contains("done")) << name;
    if (c.ends_with_key) s.send("z");
    EXPECT_TRUE(s.wait_for_text("done    " + name)) << name;
    s.send("q");
    EXPECT_EQ(s.wait_exit(), 0) << name;
  }
}

// Keys typed while the program starts, before it has taken the terminal,
// are read in their order.
TEST(NcursesTerminal, KeysTypedBeforeTheStartAreKept) {
  PtyScreen s(probe());
  s.send("abc");
  EXPECT_TRUE(s.wait_for_text("KEY 2E63 #3 ")) << s.screen_text();
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(NcursesTerminal, ErrorSignalIsOneBell) {
  PtyScreen s(probe());
  ASSERT_TRUE(s.wait_for_text("bottom"));
  const auto before = s.output().size();
  s.send("b");
  ASSERT_TRUE(s.wait_for_text("KEY 3062 #1"));
  const std::string after = s.output().substr(before);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\a'), 1) << after.size();
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace vsk
