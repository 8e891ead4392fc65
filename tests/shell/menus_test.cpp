// The editor's menus: the leave question, keys, the image flag each item
// keeps or clears, the band question, and saves after the conversion.
#include "shell/menus.h"

#include <gtest/gtest.h>

#include "image/image_build.h"
#include "screens/base/bars.h"
#include "shell/shell_fixture.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

using testing::ScreenCall;
using testing::WatchedTerminal;

class MenuTest : public ::testing::Test {
 protected:
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
  std::vector<ScreenCall> log;
  ShellScreens screens = testing::logging_screens(log);

  // Keys to the end: item 5, then " ja ".
  void then_leave() { term.push_keys({'5', keys::kDown, keys::kEnter}); }

  void run() {
    then_leave();
    run_main_menu_loop(shell, screens);
    EXPECT_EQ(term.keys_left(), 0u);
  }
};

// The question over whatever is on show: "nee" puts screen, bars and cursor
// back; " ja " leaves by LeaveRequested.
TEST_F(MenuTest, LeaveQuestionAnywherePutsEverythingBackOrLeaves) {
  shell_bars(shell, "A form's first line", "and its second", 0);
  term.put_text(12, 30, "a form", 0x1E);
  term.set_cursor(12, 31);
  term.set_cursor_shape(CursorShape::type2);
  const auto before = term.screen_text();
  const Bars bars = shell.bars;

  term.push_key(keys::kEnter);  // "nee"
  leave_question_anywhere(shell);
  EXPECT_TRUE(term.ever_showed("Wilt U het programma verlaten?"));
  EXPECT_EQ(term.screen_text(), before);
  EXPECT_EQ(term.attr_at(12, 30), 0x1E);
  EXPECT_EQ(term.cursor_row(), 12);
  EXPECT_EQ(term.cursor_col(), 31);
  EXPECT_EQ(term.cursor_shape(), CursorShape::type2);
  EXPECT_EQ(shell.bars.help_first, bars.help_first);
  EXPECT_EQ(shell.bars.help_second, bars.help_second);

  term.push_keys({keys::kDown, keys::kEnter});  // " ja "
  EXPECT_THROW(leave_question_anywhere(shell), LeaveRequested);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(MenuTest, MainMenuStandsAtItsRowAndColumnWithCentredTitle) {
  term.push_key('5');
  term.push_keys({keys::kDown, keys::kEnter});
  run_main_menu_loop(shell, screens);
  const auto& first = term.seen.front().rows;
  // Row rows/2 - 5 = 7 holds the first item, column 19 its first character.
  EXPECT_EQ(WatchedTerminal::column_of(first[7], " 1.Bewerken van de data           "), 19u) << first[7];
  EXPECT_EQ(WatchedTerminal::column_of(first[11], " 5.Programma stoppen              "), 19u) << first[11];
  bool title_found = false;
  for (const auto& r : first) title_found |= r.find("Hoofdmenu") != std::string::npos;
  EXPECT_TRUE(title_found);
  EXPECT_TRUE(term.ever_showed("Starten van het menu met cijfers of met RETURN, Kiezen met cursor"));
  EXPECT_TRUE(term.ever_showed("Terug naar het vorige menu met ESCAPE    F1 = Helpfunctie"));
}

TEST_F(MenuTest, DigitStartsAtOnceAndLettersDoNothing) {
  term.push_keys({'3', 'a', 'E', 'x'});
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"eprom", 0}}));
}

TEST_F(MenuTest, ArrowsWrapAndReturnStarts) {
  term.push_keys({keys::kDown, keys::kEnter,              // printing
                  keys::kUp, keys::kUp, keys::kUp, keys::kEnter,  // 2 → 1 → 5 → 4: File menu
                  keys::kEnd, keys::kEnter, keys::kEsc,    // its last item: load
                  keys::kHome, keys::kDown, keys::kDown, keys::kEnter});  // eprom
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"printing", 0}, {"load", 0}, {"eprom", 0}}));
}

TEST_F(MenuTest, EditItemsClearTheImageFlagFirst) {
  struct Case {
    Key item;
    const char* screen;
  } cases[] = {{'1', "admin"}, {'2', "identification"}, {'3', "device_options"}, {'4', "channel_entry"}};
  for (const auto& c : cases) {
    log.clear();
    data.image_current = 1;
    term.push_keys({'1', c.item, keys::kEsc});
    run();
    EXPECT_EQ(log, (std::vector<ScreenCall>{{c.screen, 0}}));
  }
}

TEST_F(MenuTest, PrintingAndEpromKeepTheImageFlag) {
  data.image_current = 1;
  term.push_keys({'2', '3'});
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"printing", 1}, {"eprom", 1}}));
}

TEST_F(MenuTest, SubMenuOpensOnTheItemLastUsed) {
  // Edit item 3, back to the main menu, Edit again: RETURN starts item 3 again.
  term.push_keys({'1', '3', keys::kEsc, '1', keys::kEnter, keys::kEsc});
  run();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].name, "device_options");
}

TEST_F(MenuTest, EscapeInTheMainMenuOpensItAgainOnItsFirstItem) {
  term.push_keys({keys::kDown, keys::kEsc, keys::kEnter, keys::kEsc});
  run();
  // RETURN after ESC opened the Edit menu: the menu started again on item 1.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(term.ever_showed("Edit Menu"));
  // Only item 5 asks: two keys read under the question at the very end.
  EXPECT_EQ(term.times_showing("Wilt U het programma verlaten?"), 2);
}

TEST_F(MenuTest, LeaveQuestionAsksAgainOnEscapeAndNeeGoesBack) {
  term.push_keys({'5', keys::kEsc, keys::kEnter /* nee */, '2'});
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"printing", 0}}));
  // Keys read under the question: ESC, RETURN, and two at the end.
  EXPECT_EQ(term.times_showing("Wilt U het programma verlaten?"), 4);
  EXPECT_TRUE(term.ever_showed("Kiezen met Cursor     Starten met RETURN"));
}

TEST_F(MenuTest, BandQuestionGoesOnOnlyWithVerder) {
  data.image_current = 1;
  term.push_keys({'1', '5', keys::kEnter,            // "Terug "
                  '5', keys::kEsc, keys::kDown, keys::kEnter,  // ESC asks again, then "Verder"
                  keys::kEsc});
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"band", 0}}));
  // The box is wide enough for the whole warning.
  EXPECT_TRUE(term.ever_showed("Het kiezen van een andere band wist alle ingevoerde data......"));
  EXPECT_TRUE(term.ever_showed("Kiezen met cursor     Starten met RETURN"));
}

TEST_F(MenuTest, BandTerugKeepsTheImageFlag) {
  data.image_current = 1;
  term.push_keys({'1', '5', keys::kEnter, keys::kEsc});
  run();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(data.image_current, 1);
}

TEST_F(MenuTest, LoadClearsTheImageFlagUnderTheFileScreenBar) {
  data.image_current = 1;
  term.push_keys({'4', '2', keys::kEsc});
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"load", 0}}));
}

TEST_F(MenuTest, SaveConvertsToTheEpromFormatFirst) {
  shell.folders.installed = {test::source_data()};
  reset_parameters(data, "21.11.26");
  term.push_keys({'4', '1', keys::kEsc});
  run();
  // The save screen opens on an image that matches the working variables.
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"save", 1}}));
  EXPECT_FALSE(term.ever_showed("File kan niet geopend worden"));
}

// The conversion's failures are shown in their boxes, each until a key: a
// missing template lets the save go on over the image as it was, a frequency
// that cannot be stored leaves nothing to save.
TEST_F(MenuTest, SaveShowsWhatTheConversionMet) {
  shell.folders.installed = {};
  reset_parameters(data, "21.11.26");
  term.push_keys({'4', '1', keys::kSpace, keys::kEsc});
  run();
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"save", 1}}));
  EXPECT_EQ(term.times_showing("File kan niet geopend worden"), 1);
  EXPECT_EQ(term.tones().size(), 4u);

  log.clear();
  shell.folders.installed = {test::source_data()};
  data.options.band = 0;
  data.channels[0] = {2, 6868750, 6868750, 0, 0, 1};  // no reference divider within 900 Hz
  term.push_keys({'4', '1', keys::kSpace, keys::kEsc});
  run();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(term.times_showing("Kann Frequenz nicht ablegen"), 1);
  EXPECT_EQ(data.image_current, 0);
}

TEST_F(MenuTest, AfterAnActionTheMenuBarComesBack) {
  screens.load_screen = [&](ShellContext& s) {
    log.push_back({"load", 0});
    EXPECT_EQ(s.bars.help_first, bar_texts::kFileScreenFirst);
    EXPECT_EQ(s.bars.help_second, "");
  };
  term.push_keys({'4', '2', keys::kEsc});
  run();
  ASSERT_EQ(log.size(), 1u);
  // The key read after the load screen: the File menu again, under the menu bar.
  ASSERT_GE(term.seen.size(), 3u);
  const auto& after = term.seen[2].rows;
  EXPECT_NE(after[22].find("Starten van het menu met cijfers of met RETURN"), std::string::npos) << after[22];
  EXPECT_NE(after[7].find(" 1. Data in file opslaan"), std::string::npos) << after[7];
}

TEST_F(MenuTest, NotYetAvailableScreensSayNoAndWaitForAKey) {
  screens = ShellScreens{};
  term.push_keys({'2', keys::kSpace});
  run();
  EXPECT_TRUE(term.ever_showed("Deze functie is nog niet beschikbaar."));
  EXPECT_FALSE(term.showing("Deze functie is nog niet beschikbaar."));
}

}  // namespace
}  // namespace vsk
