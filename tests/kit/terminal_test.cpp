// The memory terminal the tests draw on, the error signal, fatal stops with
// their texts, and the kit's feedback to the user.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/boxes.h"
#include "kit/display.h"
#include "kit/error_signal.h"
#include "kit/fatal.h"
#include "kit/kit_feedback.h"
#include "kit/memory_terminal.h"
#include "model/cp437.h"
#include "model/feedback.h"
#include "model/internal_error.h"

namespace vsk {
namespace {

TEST(MemoryTerminal, KeysFromTheScriptThenAnException) {
  MemoryTerminal t;
  t.push_keys({keys::kF1, keys::kEnter});
  t.type(cp437("aä"));
  EXPECT_TRUE(t.key_waiting());
  EXPECT_EQ(t.read_key(), keys::kF1);
  EXPECT_EQ(t.read_key(), keys::kEnter);
  EXPECT_EQ(t.read_key(), 0x1E61);
  EXPECT_EQ(key_char(t.read_key()), 0x84);
  EXPECT_FALSE(t.key_waiting());
  EXPECT_THROW(t.read_key(), ScriptExhausted);
}

TEST(MemoryTerminal, InsToggleTheInsertFlag) {
  MemoryTerminal t;
  t.push_keys({keys::kIns, keys::kIns});
  EXPECT_FALSE(t.insert_state());
  t.read_key();
  EXPECT_TRUE(t.insert_state());
  t.read_key();
  EXPECT_FALSE(t.insert_state());
  toggle_insert(t);
  EXPECT_TRUE(t.insert_state());
  EXPECT_EQ(t.cursor_shape(), CursorShape::type2);
  toggle_insert(t);
  EXPECT_EQ(t.cursor_shape(), CursorShape::type5);
}

TEST(MemoryTerminal, GridClipsAndReadsAsText) {
  MemoryTerminal t(3, 5);
  t.put_text(1, 3, cp437("äbc"), 0x1F);  // clipped at the right edge
  t.put(-1, 0, {'x', 0});
  t.put(0, 9, {'x', 0});
  EXPECT_EQ(t.row_text(1), "   äb");
  EXPECT_EQ(t.attr_at(1, 4), 0x1F);
  EXPECT_EQ(t.cell(7, 7), Cell{});
  clear_rect(t, 1, 0, 1, 4, 0x70);
  EXPECT_EQ(t.row_text(1), "    b");
  EXPECT_EQ(t.attr_at(1, 0), 0x70);
  t.set_cursor(10, -3);
  EXPECT_EQ(t.cursor_row(), 2);
  EXPECT_EQ(t.cursor_col(), 0);
}

// Hears which cells a draw says may have changed, as the ncurses backend
// does to know what to give curses.
class SpanTerminal : public MemoryTerminal {
 public:
  using MemoryTerminal::MemoryTerminal;
  std::vector<std::array<int, 3>> spans;

 protected:
  void cells_changed(int row, int first, int last) override { spans.push_back({row, first, last}); }
};

TEST(MemoryTerminal, ARowOfCellsIsClippedAndTellsWhatChanged) {
  struct Case {
    const char* what;
    int row, col;
    std::string text;
    std::string shown;  // row 1 after the draw
    std::vector<std::array<int, 3>> spans;
  };
  const Case cases[] = {
      {"whole row", 1, 0, "abcde", "abcde", {{1, 0, 4}}},
      {"left of the grid", 1, -2, "xyabc", "abc  ", {{1, 0, 2}}},
      {"right of the grid", 1, 3, "abcd", "   ab", {{1, 3, 4}}},
      {"only the cell that differs", 1, 0, "  c  ", "  c  ", {{1, 2, 2}}},
      {"from the first to the last that differ", 1, 0, "a   e", "a   e", {{1, 0, 4}}},
      {"nothing differs", 1, 0, "     ", "     ", {}},
      {"below the grid", 3, 0, "abc", "     ", {}},
      {"above the grid", -1, 0, "abc", "     ", {}},
      {"all left of the grid", 1, -3, "abc", "     ", {}},
      {"all right of the grid", 1, 5, "abc", "     ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpanTerminal t(3, 5);
    t.put_text(1, 0, "     ", 0x07);  // drawn before: no span expected for it below
    t.spans.clear();
    std::vector<Cell> cells;
    for (char ch : c.text) cells.push_back({static_cast<std::uint8_t>(ch), 0x07});
    t.put_cells(c.row, c.col, cells);
    EXPECT_EQ(t.row_text(1), c.shown);
    EXPECT_EQ(t.spans, c.spans);
  }
}

TEST(MemoryTerminal, VideoModes) {
  MemoryTerminal colour;
  EXPECT_EQ(colour.video_mode(), video::kColour80);
  colour.put_text(24, 0, "last", 0x17);
  ASSERT_TRUE(colour.set_video_mode(video::kLines43));
  EXPECT_EQ(colour.rows(), 43);
  EXPECT_EQ(colour.video_mode(), video::kLines43);
  EXPECT_EQ(colour.text_at(24, 0, 4), "last");  // the grid keeps its content
  ASSERT_TRUE(colour.set_video_mode(video::kColour80));
  EXPECT_EQ(colour.rows(), 25);
  EXPECT_FALSE(colour.set_video_mode(0x13));
  MemoryTerminal mono(25, 80, true);
  EXPECT_EQ(mono.video_mode(), video::kMonochrome);
}

TEST(MemoryTerminal, PeekWaitsForAKeyWithoutReadingIt) {
  MemoryTerminal t;
  t.push_keys({keys::kIns, 'x'});
  EXPECT_EQ(t.peek_key(), keys::kIns);
  EXPECT_EQ(t.peek_key(), keys::kIns);
  // A peek is no keystroke: Ins toggles the insert flag only when read.
  EXPECT_FALSE(t.insert_state());
  EXPECT_EQ(t.keys_left(), 2u);
  EXPECT_EQ(t.read_key(), keys::kIns);
  EXPECT_TRUE(t.insert_state());
  EXPECT_EQ(t.read_key(), 'x');
  EXPECT_EQ(t.peeks(), 2);
  // An empty script ends the test instead of waiting for ever.
  EXPECT_THROW(t.peek_key(), ScriptExhausted);
}

TEST(ErrorSignal, FourTonesOnVirtualTime) {
  MemoryTerminal t;
  error_signal(t);
  EXPECT_EQ(t.tones(), (std::vector<ToneRecord>{{2000, 5}, {1500, 5}, {500, 5}, {2000, 5}}));
  EXPECT_EQ(t.clock().now(), Micros{200'000});
  t.wait(150);
  EXPECT_EQ(t.clock().now(), Micros{1'700'000});
  EXPECT_EQ(t.waited_ms(), 1500);
}

// A screen and a programmer link on one virtual time: what the screen waits
// counts toward the link's time-outs, and the other way round.
TEST(MemoryTerminal, SharesItsClockWithALink) {
  VirtualClock clock{Micros{5'000}};
  MemoryTerminal t(clock);
  EXPECT_EQ(&t.clock(), &clock);
  const Micros deadline = clock.now() + Micros{300'000};
  t.wait(20);
  error_signal(t);
  EXPECT_EQ(clock.now(), Micros{5'000 + 200'000 + 200'000});
  EXPECT_GT(clock.now(), deadline);
  clock.sleep_for(Micros{1'000'000});
  EXPECT_EQ(t.clock().now(), Micros{1'405'000});
  MemoryTerminal own;
  EXPECT_EQ(own.clock().now(), Micros{0});
  EXPECT_NE(&own.clock(), &clock);
}

TEST(FatalStop, Texts) {
  EXPECT_EQ(internal_error_text("Passed bad sed"), "Internal Error: Passed bad sed");
  EXPECT_EQ(internal_error_text("Passed bad sed", "sed_GotoLastRow"),
            "Internal Error: Passed bad sed in routine sed_GotoLastRow");
  try {
    fatal_stop(cp437("Zu wenig Speicherplatz für Programm VASKOR vorhanden!"));
    FAIL();
  } catch (const FatalStop& e) {
    EXPECT_EQ(std::string(e.what()),
              cp437("Internal Error: Zu wenig Speicherplatz für Programm VASKOR vorhanden!"));
  }
}

TEST(FatalStopDeathTest, EndsWithFailureStatusAndTheText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MemoryTerminal t;
  EXPECT_EXIT(run_with_fatal_stop(t, []() -> int { fatal_stop(cp437("Helpfile HELP.TXT fehlt ü")); }),
              testing::ExitedWithCode(kFatalExitStatus), "Internal Error: Helpfile HELP.TXT fehlt ü");
  EXPECT_EXIT(run_with_fatal_stop(t, []() -> int { throw InternalError("band out of range", "switch_to_band"); }),
              testing::ExitedWithCode(70), "Internal Error: band out of range in routine switch_to_band");
  // A layout fault ends the same way with its own text.
  EXPECT_EXIT(run_with_fatal_stop(t, []() -> int { throw FatalStop("C-scape: Error Number 1 in menu_Printf() 3."); }),
              testing::ExitedWithCode(70), "C-scape: Error Number 1 in menu_Printf\\(\\) 3\\.");
  EXPECT_EXIT(run_with_fatal_stop(t, []() -> int { throw std::bad_alloc(); }),
              testing::ExitedWithCode(70), "Internal Error: Cannot allocate memory");
  EXPECT_EQ(run_with_fatal_stop(t, [] { return 4; }), 4);
}

TEST(FatalStopDeathTest, CursorOnRow24ThenRestoreThenText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Recording : MemoryTerminal {
    void restore() override { std::fprintf(stderr, "restore at %d,%d\n", cursor_row(), cursor_col()); }
  };
  Recording t;
  t.set_cursor(3, 3);
  EXPECT_EXIT(run_with_fatal_stop(t, []() -> int { fatal_stop("x"); }),
              testing::ExitedWithCode(70), "restore at 24,0\n(.|\n)*Internal Error: x");
}

TEST(KitFeedback, MessageBoxAndBandHook) {
  MemoryTerminal t;
  Screen s(t);
  KitFeedback fb(s, 0x5F);
  fb.message("Datei fehlt");
  // Centred, width 50, one line: content row 12, columns 15-64.
  EXPECT_EQ(t.text_at(12, 15, 11), "Datei fehlt");
  EXPECT_EQ(t.attr_at(12, 15), 0x5F);
  EXPECT_EQ(t.text_at(11, 14, 1), "┌");
  EXPECT_EQ(t.text_at(11, 65, 1), "┐");
  fb.message("");
  EXPECT_EQ(t.text_at(12, 15, 11), std::string(11, ' '));
  EXPECT_TRUE(t.tones().empty());
  fb.band_limits_changed(1, 2);  // no hook: nothing
  std::pair<int, int> got;
  fb.on_band_limits = [&](std::int32_t a, std::int32_t b) { got = {a, b}; };
  fb.band_limits_changed(14600000, 16200000);
  EXPECT_EQ(got, (std::pair<int, int>{14600000, 16200000}));
}

}  // namespace
}  // namespace vsk
