// The shell's choice box: asked again on Escape, and help on its chapter.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit/memory_terminal.h"
#include "model/feedback.h"
#include "screens/base/shell_context.h"

namespace vsk {
namespace {

struct ShellBoxes : ::testing::Test {
  MemoryTerminal term;
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
  std::vector<std::pair<int, int>> help;
  void SetUp() override {
    screen.set_help([this](int chapter, int paragraph) {
      help.emplace_back(chapter, paragraph);
      return true;
    });
  }
};

TEST_F(ShellBoxes, ChoiceAsksAgainOnEscapeAndHelpsOnItsChapter) {
  term.push_keys({keys::kEsc, keys::kDown, keys::kF1, keys::kDown, keys::kEnter});
  EXPECT_EQ(shell_choice(shell, "Title", "one\ntwo\nthree", 8, 16, 3, 40, 13), 3);
  // F1 on the second line: the general text of chapter 13.
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{13, 0}}));
}

TEST_F(ShellBoxes, ChoiceWithoutChapterShowsNoHelp) {
  term.push_keys({keys::kF1, keys::kEnter});
  EXPECT_EQ(shell_choice(shell, "Title", "one\ntwo", 8, 16, 2, 40), 1);
  EXPECT_TRUE(help.empty());
}

}  // namespace
}  // namespace vsk
