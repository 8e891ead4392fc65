// The window every form runs in: frame, title, colours, prompt line, help
// bar, help chapter and cursor as asked, and the screen under it given back.
#include "screens/base/form_window.h"

#include <gtest/gtest.h>

#include "kit/display.h"
#include "kit/field_routines.h"
#include "model/feedback.h"
#include "screens/screen_fixture.h"

namespace vsk {
namespace {

using testing::cells;
using testing::WatchedTerminal;

struct FormWindowTest : ::testing::Test {
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
  std::string name = "Jansen  ";
  std::vector<std::pair<int, int>> help;

  void SetUp() override {
    // What the screen held before: no blank, so that every cell the window
    // leaves behind shows.
    term.fill(0, 0, 25, 80, {'~', 0x4A});
    term.set_cursor_shape(CursorShape::hidden);
    screen.set_help([this](int c, int p) {
      help.emplace_back(c, p);
      return true;
    });
  }
  // A one-field form at window row 1.
  Layout layout() {
    Layout l;
    l.print("@p[1,0]Naam:@p[1,6]@fd[@[8,#]]", {FieldBind{&name, text_routines()}, std::string(" Naam invoeren")});
    return l;
  }
  // A 20 x 3 window whose content starts at row 5, column 10.
  static FormWindow window() { return {.number = 12, .row = 5, .col = 10, .height = 3, .width = 20, .title = "Titel"}; }
  std::vector<std::uint8_t> attrs() const {
    std::vector<std::uint8_t> a;
    for (int r = 0; r < term.rows(); ++r)
      for (int c = 0; c < term.cols(); ++c) a.push_back(term.attr_at(r, c));
    return a;
  }
};

TEST_F(FormWindowTest, FrameTitleAndPromptEdgeInTheFormColours) {
  const auto before_rows = term.screen_text();
  const auto before_attrs = attrs();
  term.push_key(keys::kEsc);
  EXPECT_EQ(run_form_window(shell, layout(), window()), 0);
  const auto& shown = term.seen.at(0);
  // The frame lies around the content, the title centred on its top edge,
  // the prompt on its bottom edge.
  EXPECT_EQ(cells(shown.rows[4], 9, 22), "┌───────Titel────────┐");
  EXPECT_EQ(cells(shown.rows[6], 9, 22), "│Naam: Jansen        │");
  EXPECT_EQ(cells(shown.rows[8], 9, 22), "└ Naam invoeren──────┘");
  EXPECT_EQ(shown.attrs[4][9], shell.attr(pal::kBorder));
  EXPECT_EQ(shown.attrs[6][10], shell.attr(pal::kText));
  EXPECT_EQ(shown.attrs[6][16], shell.attr(pal::kCurrentField));
  // Closed: every cell as it was, frame included.
  EXPECT_EQ(term.screen_text(), before_rows);
  EXPECT_EQ(attrs(), before_attrs);
}

TEST_F(FormWindowTest, ChoiceBoxColoursColourTheFrameToo) {
  FormWindow w = window();
  w.colours = FormColours::choice_box;
  term.push_keys({keys::kEsc});
  run_form_window(shell, layout(), w);
  const auto& shown = term.seen.at(0);
  EXPECT_EQ(shown.attrs[4][9], shell.attr(pal::kChoiceBox));
  EXPECT_EQ(shown.attrs[6][10], shell.attr(pal::kChoiceBox));
  EXPECT_EQ(shown.attrs[6][16], shell.attr(pal::kCurrentField));
}

TEST_F(FormWindowTest, APromptLineOfItsOwnWithoutAFrame) {
  FormWindow w = window();
  w.framed = false;
  w.title = {};
  w.prompt_line = PromptLinePlace{2, 1, 16};
  term.push_key(keys::kEsc);
  run_form_window(shell, layout(), w);
  const auto& shown = term.seen.at(0);
  EXPECT_EQ(cells(shown.rows[4], 9, 22), std::string(22, '~'));  // no frame
  EXPECT_EQ(cells(shown.rows[7], 11, 16), " Naam invoeren  ");
  EXPECT_EQ(shown.attrs[7][11], shell.attr(pal::kBorder));
}

TEST_F(FormWindowTest, HelpBarAndHelpChapter) {
  FormWindow w = window();
  w.help_bar = HelpBarTexts{" ESC = Stoppen ", " F1 = Help "};
  term.push_keys({keys::kF1, keys::kEsc});
  run_form_window(shell, layout(), w);
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{12, 1}}));
  EXPECT_EQ(shell.bars.help_first, " ESC = Stoppen ");
  EXPECT_EQ(shell.bars.help_second, " F1 = Help ");
  EXPECT_TRUE(term.ever_showed("ESC = Stoppen"));
  // The bars stay when the window closes.
  EXPECT_TRUE(term.showing("F1 = Help"));

  // Without help bar texts the bars stay as they are.
  shell_bars(shell, "Eerder", "", 0);
  term.push_key(keys::kEsc);
  run_form_window(shell, layout(), window());
  EXPECT_EQ(shell.bars.help_first, "Eerder");
}

TEST_F(FormWindowTest, TheEditingCursorOnlyWhileTheFormRuns) {
  term.set_insert_state(true);
  term.push_key(keys::kEsc);
  run_form_window(shell, layout(), window());
  EXPECT_EQ(term.seen.at(0).shape, CursorShape::type2);  // insert on
  EXPECT_EQ(term.cursor_shape(), CursorShape::hidden);
}

TEST_F(FormWindowTest, BeforeAndAfterSeeTheEditorAndTheWindowStillUp) {
  bool before_ran = false;
  int result_seen = -1;
  bool window_up = false;
  term.push_keys({keys::kEnter});  // Return on the last field ends the form with 1
  const int result = run_form_window(
      shell, layout(), window(),
      [&](Editor& e) {
        before_ran = true;
        EXPECT_EQ(e.field_count(), 1);
      },
      [&](Editor&, int r) {
        result_seen = r;
        window_up = term.showing("Titel");
      });
  EXPECT_TRUE(before_ran);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(result_seen, 1);
  EXPECT_TRUE(window_up);
  EXPECT_FALSE(term.showing("Titel"));
}

}  // namespace
}  // namespace vsk
