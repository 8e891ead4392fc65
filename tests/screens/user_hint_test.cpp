// The cold-start channel check after the forms: the hint, its window, and the
// channel it brings into the table.
#include "screens/user_hint.h"

#include <gtest/gtest.h>

#include "image/image_build.h"
#include "model/channel_ops.h"
#include "model/feedback.h"
#include "screens/screen_fixture.h"

namespace vsk {
namespace {

struct HintCase {
  const char* name;
  int form;
  int cold_start;
  std::vector<int> channels;  // numbers in entries 0.., the rest empty
  std::vector<std::string> lines;  // the window's lines; none: no window
  int cold_after;
  std::vector<int> numbers_after;  // used numbers in table order after the check
};

class UserHint : public ::testing::TestWithParam<HintCase> {
 protected:
  testing::WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
};

TEST_P(UserHint, BringsTheColdStartChannelIntoTheTable) {
  const auto& c = GetParam();
  shell.folders.installed = {};
  reset_parameters(data, "21.11.26");
  switch_to_band(data.bands, 1, 0, feedback);
  for (std::size_t i = 0; i < c.channels.size(); ++i) {
    data.channels[i].number = static_cast<std::int16_t>(c.channels[i]);
    data.channels[i].tx_frequency = data.channels[i].rx_frequency = 7800000;
  }
  data.options.cold_start_channel = static_cast<std::int16_t>(c.cold_start);
  if (!c.lines.empty()) term.push_key('x');
  do_user_hint(shell, c.form);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(data.options.cold_start_channel, c.cold_after);
  std::vector<int> numbers;
  for (const auto& ch : data.channels)
    if (ch.number != kEmptyChannel) numbers.push_back(ch.number);
  EXPECT_EQ(numbers, c.numbers_after);
  if (c.lines.empty()) {
    EXPECT_TRUE(term.seen.empty());
    EXPECT_TRUE(term.tones().empty());
    return;
  }
  ASSERT_EQ(term.seen.size(), 1u);
  EXPECT_EQ(term.tones().size(), 4u);  // the error signal
  EXPECT_EQ(term.seen[0].shape, CursorShape::hidden);
  const auto& rows = term.seen[0].rows;
  // The help bar says what the window waits for.
  EXPECT_NE(rows[22].find("Druk op een willekeurige toets...."), std::string::npos) << rows[22];
  std::size_t first = 0;
  while (first < rows.size() && rows[first].find("Hinweise") == std::string::npos) ++first;
  ASSERT_LT(first, rows.size());
  for (std::size_t i = 0; i < c.lines.size(); ++i)
    EXPECT_NE(rows[first + 1 + i].find(c.lines[i]), std::string::npos) << rows[first + 1 + i];
  // The bottom edge: under the lines, and under the empty row that follows
  // a "generiert" line.
  const bool generated = c.lines.back().find("generiert") != std::string::npos;
  const std::size_t bottom = first + 1 + c.lines.size() + (generated ? 1 : 0);
  EXPECT_NE(rows[bottom].find("Beliebige Taste drücken"), std::string::npos);
  // The frame's corner at column 39 - width / 2, row rows / 2 - height / 2 - 3,
  // of the inside's width and height.
  const auto left = testing::WatchedTerminal::column_of(rows[first], "┌");
  const auto right = testing::WatchedTerminal::column_of(rows[first], "┐");
  ASSERT_NE(left, std::string::npos) << rows[first];
  ASSERT_NE(right, std::string::npos) << rows[first];
  const auto width = static_cast<int>(right - left - 1);
  const auto height = static_cast<int>(bottom - first - 1);
  EXPECT_EQ(static_cast<int>(left), 39 - width / 2);
  EXPECT_EQ(static_cast<int>(first), 25 / 2 - height / 2 - 3);
  // A new channel has the band's default frequency and the table is packed.
  for (const auto& ch : data.channels) {
    if (ch.number == c.cold_after) {
      EXPECT_EQ(ch.tx_frequency, 7800000);
    }
  }
}

std::vector<int> one_to_twenty() {
  std::vector<int> v;
  for (int i = 1; i <= 20; ++i) v.push_back(i);
  return v;
}

std::vector<int> with_42() {
  auto v = one_to_twenty();
  v.back() = 42;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserHint,
    ::testing::Values(
        HintCase{"PresentNothingHappens", 8, 5, {3, 5, 9}, {}, 5, {3, 5, 9}},
        HintCase{"ChannelFormTakesTheFirstChannel", 1, 5, {3, 9}, {"In den Geräteoptionen wurde Kaltstartkanal 3 eingetragen !"}, 3, {3, 9}},
        HintCase{"ChannelFormEmptyTableCreates", 1, 0, {}, {"Kaltstartkanal 0 wurde generiert! "}, 0, {0}},
        HintCase{"DeviceFormCreatesAndPacks", 8, 7, {9, 3}, {"Kaltstartkanal 7 wurde generiert! "}, 7, {3, 7, 9}},
        HintCase{"FullTableGivesUpTheLastEntry", 8, 42, one_to_twenty(),
                 {"Kein Platz in der Kanaltabelle für Kaltstartkanal! ", "Achtung! Kanalnummer 20 wurde gelöscht! ",
                  "Kaltstartkanal 42 wurde generiert "},
                 42, with_42()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vsk
