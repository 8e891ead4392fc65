// The title and help bars, and the start screen with its block letters.
#include "screens/base/bars.h"

#include <gtest/gtest.h>

#include "kit/memory_terminal.h"
#include "model/cp437.h"
#include "screens/screen_fixture.h"
#include "screens/start_screen.h"

namespace vsk {
namespace {

TEST(Bars, TitleBarAtTheTopWithItsBorderAndColours) {
  MemoryTerminal term;
  Bars bars;
  set_bars(term, kColourPalette, bars, std::string(71, 'x'), "ignored", kBarModeTitle);
  EXPECT_EQ(term.row_text(0), "┌" + cp437_to_utf8(std::string(78, static_cast<char>(0xC4))) + "╖");
  EXPECT_EQ(term.row_text(1), "│   " + std::string(71, 'x') + "    ║");
  EXPECT_EQ(term.row_text(2), "╘" + cp437_to_utf8(std::string(78, static_cast<char>(0xCD))) + "╝");
  EXPECT_EQ(term.attr_at(0, 0), 0x1F);
  EXPECT_EQ(term.attr_at(1, 79), 0x1F);
  EXPECT_EQ(term.attr_at(1, 1), 0x1B);
  EXPECT_EQ(term.attr_at(1, 40), 0x1B);
  EXPECT_FALSE(bars.help_open);
  EXPECT_EQ(term.row_text(22).substr(0, 3), "   ");  // the help bar is not touched
}

TEST(Bars, HelpBarTakesTheLastFourRows) {
  for (int rows : {25, 43}) {
    MemoryTerminal term(rows, 80);
    Bars bars;
    set_bars(term, kMonochromePalette, bars, std::string(72, 'a'), std::string(78, 'b'), 0);
    EXPECT_EQ(term.row_text(rows - 4).substr(0, 3), "┌");
    EXPECT_EQ(term.row_text(rows - 3), "│   " + std::string(72, 'a') + "   ║");
    EXPECT_EQ(term.row_text(rows - 2), "│" + std::string(78, 'b') + "║");
    EXPECT_EQ(term.row_text(rows - 1).substr(0, 3), "╘");
    EXPECT_EQ(term.attr_at(rows - 3, 5), 0x0F);
    EXPECT_EQ(term.row_text(1), std::string(80, ' '));
  }
}

TEST(Bars, NewTextReplacesTheOld) {
  MemoryTerminal term;
  Bars bars;
  set_bars(term, kColourPalette, bars, "first text that is long", "second", 0);
  set_bars(term, kColourPalette, bars, "short", "", 0);
  EXPECT_EQ(term.row_text(22), "│" + std::string(36, ' ') + "short" + std::string(37, ' ') + "║");
  EXPECT_EQ(term.row_text(23), "│" + std::string(78, ' ') + "║");
}

TEST(StartScreen, BlockLettersAndProgrammerLine) {
  const std::string block(1, static_cast<char>(219));
  struct Case {
    int kind;
    std::size_t col;
    std::string text;
  } cases[] = {
      {0, 16, cp437(" für EPROM-Programmer PGS 49 und PROM 1000")},
      {2, 16, cp437(" für EPROM-Programmer PGS 49 und PROM 1000")},
      {1, 24, " Voor EPROM ProgrammerPS 852 "},
  };
  for (const auto& c : cases) {
    auto rows = start_screen_rows(c.kind);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[16].find(c.text), c.col) << c.kind;
    EXPECT_EQ(rows[16].find_first_not_of(' '), c.col + 1) << c.kind;
    // VSK in rows 0-6 from column 25, NOVRA in rows 8-14 from column 14.
    for (int r = 0; r < 7; ++r) {
      EXPECT_GE(rows[r].find(block), 25u);
      EXPECT_GE(rows[8 + r].find(block), 14u);
    }
    EXPECT_EQ(rows[0].find(block), 25u);
    EXPECT_EQ(rows[8].find(block), 14u);
    EXPECT_EQ(rows[7], std::string(80, ' '));
    EXPECT_EQ(rows[15], std::string(80, ' '));
    EXPECT_EQ(rows[0].find_last_not_of(' '), 54u);   // K ends the first word
    EXPECT_EQ(rows[14].find_last_not_of(' '), 65u);  // A ends the second
  }
}

TEST(StartScreen, WaitsWithHiddenCursorThenPutsTheScreenBack) {
  for (int rows : {25, 43}) {
    testing::WatchedTerminal term(rows, 80);
    term.fill(0, 0, rows, 80, {'.', 0x17});
    const auto before = term.screen_text();
    term.push_key('x');
    Bars bars;
    show_start_screen(term, kColourPalette, bars, 0);
    ASSERT_EQ(term.seen.size(), 1u);
    const auto& shown = term.seen[0];
    const int top = start_screen_top(rows);
    EXPECT_EQ(top, rows == 25 ? 4 : 13);
    EXPECT_EQ(shown.rows[top].find("█"), 25u);
    EXPECT_EQ(shown.rows[top - 1].find("█"), std::string::npos);
    EXPECT_EQ(shown.rows[top + 16].find(" für EPROM"), 16u);
    EXPECT_NE(shown.rows[rows - 3].find("Willekeurige toets drukken voor start....."), std::string::npos);
    EXPECT_EQ(shown.shape, CursorShape::hidden);
    EXPECT_NE(term.cursor_shape(), CursorShape::hidden);
    auto after = term.screen_text();
    for (int r = 0; r < rows - 4; ++r) EXPECT_EQ(after[r], before[r]) << r;
  }
}

}  // namespace
}  // namespace vsk
