// Bar texts and menu titles centred in their widths.
#include "screens/base/bar_text.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(CentreText, PadsToTheFieldWithTheOddBlankRight) {
  struct Case {
    std::string text;
    std::size_t left, right;
  } cases[] = {
      {std::string(72, 'x'), 3, 3},
      {std::string(71, 'x'), 3, 4},
      {"  " + std::string(71, 'x') + "     ", 3, 4},  // blanks at the ends do not count
      {"a", 38, 39},
  };
  for (const auto& c : cases) {
    auto out = centre_text(c.text);
    ASSERT_EQ(out.size(), 78u) << c.text;
    EXPECT_EQ(out.find_first_not_of(' '), c.left) << c.text;
    EXPECT_EQ(78 - 1 - out.find_last_not_of(' '), c.right) << c.text;
  }
}

TEST(CentreText, LeavesLongTextsUnpadded) {
  EXPECT_EQ(centre_text(std::string(78, 'x')), std::string(78, 'x'));
  EXPECT_EQ(centre_text(" " + std::string(80, 'x') + " "), std::string(80, 'x'));
  EXPECT_EQ(centre_text("   "), std::string(78, ' '));
}

TEST(CentreText, CentresMenuTitlesIn36) {
  EXPECT_EQ(centre_text(" Hoofdmenu", 36), std::string(13, ' ') + "Hoofdmenu" + std::string(14, ' '));
}

}  // namespace
}  // namespace vsk
