// The box text of each reason the editor meets, and how a failure is shown.
#include "screens/base/failure_box.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "kit/memory_terminal.h"
#include "model/cp437.h"
#include "model/feedback.h"
#include "screens/screen_fixture.h"

namespace vsk {
namespace {

struct FailureBoxes : ::testing::Test {
  testing::WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
};

// Each reason the editor meets has its box text, blanks as the boxes show them.
TEST_F(FailureBoxes, EveryReasonOfTheEditorHasItsText) {
  struct Case {
    Reason reason;
    std::string text;  // UTF-8
    bool remove_first;
  };
  const std::string cannot_open = "       File kan niet geopend worden   !        ";
  const Case cases[] = {
      {Reason::cannot_open, cannot_open, true},
      {Reason::cannot_create, cannot_open, true},
      {Reason::template_missing, cannot_open, true},
      {Reason::cannot_write, "     File kan niet geschreven worden  !        ", true},
      {Reason::unknown_version,
       "  File entspricht nicht der aktuellen Version !           Willekeurige toets verder..         ", false},
      {Reason::too_short,
       "  File ist unvollständig (zu kurz) !                      Willekeurige toets verder..         ", false},
      {Reason::n_too_large, "Kann Frequenz nicht ablegen(N - Teiler zu groß)", true},
      {Reason::no_divider, "Kann Frequenz nicht ablegen", true},
  };
  for (const auto& c : cases) {
    const FailureBox box = failure_box(failure(c.reason, "x.dat", ENOENT));
    EXPECT_EQ(cp437_to_utf8(box.text), c.text) << static_cast<int>(c.reason);
    EXPECT_EQ(box.remove_box_first, c.remove_first) << static_cast<int>(c.reason);
  }
  // The lengths the boxes are laid out for.
  EXPECT_EQ(cp437(cases[3].text).size(), 47u);
  EXPECT_EQ(cp437(cases[4].text).size(), 94u);
}

// The error signal, then the box until a key, then the box is gone.
TEST_F(FailureBoxes, ShowsSignalBoxAndWaitsForAKey) {
  term.push_key('x');
  show_failure(shell, failure(Reason::cannot_open, "x.dat", ENOENT));
  EXPECT_EQ(term.tones().size(), 4u);
  ASSERT_EQ(term.seen.size(), 1u);
  bool shown = false;
  for (const auto& row : term.seen[0].rows) shown = shown || row.find("File kan niet geopend worden") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_FALSE(term.showing("File kan niet geopend worden"));
  EXPECT_EQ(term.keys_left(), 0u);

  // A success shows nothing and waits for nothing.
  show_failure(shell, Outcome{});
  EXPECT_EQ(term.tones().size(), 4u);
}

}  // namespace
}  // namespace vsk
