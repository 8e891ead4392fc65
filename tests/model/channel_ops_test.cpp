// Operations on the channel tables: making and clearing channels, switching
// band, the extended ranges, and sorting and packing.
#include "model/channel_ops.h"

#include <gtest/gtest.h>

#include "model/cp437.h"
#include "model/internal_error.h"
#include "model/working_data.h"
#include "support/feedback_log.h"

namespace vsk {
namespace {

class ChannelOps : public ::testing::Test {
 protected:
  WorkingData data;
  test::FeedbackLog feedback;
  ChannelEntry* table() { return data.channels.data(); }
  void select(std::int16_t band) {
    switch_to_band(data.bands, band, 0, feedback);
    feedback.calls.clear();
  }
  std::vector<std::int16_t> numbers() const {
    std::vector<std::int16_t> v;
    for (auto& e : data.channels) v.push_back(e.number);
    return v;
  }
};

TEST_F(ChannelOps, MakeChannelUsesTheFirstEmptyEntryAndTheBandDefault) {
  struct Case {
    std::int16_t band;
    std::int32_t frequency;
  };
  for (auto c : {Case{1, 7800000}, Case{4, 42000000}}) {
    data.channels = {};
    select(c.band);
    data.channels[0].number = 4;
    data.channels[2].number = 9;
    EXPECT_EQ(make_channel(data, table(), 17), MakeChannel::created);
    EXPECT_EQ(data.channels[1], (ChannelEntry{17, c.frequency, c.frequency, 0, 0, 1}));
  }
}

TEST_F(ChannelOps, MakeChannelRefusesADuplicateAndAFullTable) {
  select(2);
  for (std::size_t i = 0; i < 20; ++i) data.channels[i].number = static_cast<std::int16_t>(i == 19 ? 1000 : 50 + i);
  data.channels[5] = {};  // a gap, with a known number behind it
  auto before = data.channels;
  EXPECT_EQ(make_channel(data, table(), 68), MakeChannel::exists);
  EXPECT_EQ(data.channels, before);
  EXPECT_EQ(make_channel(data, table(), 3), MakeChannel::created);  // the gap
  EXPECT_EQ(data.channels[5].number, 3);
  EXPECT_EQ(make_channel(data, table(), 4), MakeChannel::created);  // then the last entry
  EXPECT_EQ(data.channels[19].number, 4);
  before = data.channels;
  EXPECT_EQ(make_channel(data, table(), 5), MakeChannel::table_full);
  EXPECT_EQ(data.channels, before);
}

TEST_F(ChannelOps, WrongTableHandleIsAnInternalError) {
  select(1);
  ChannelTable other{};
  auto expect_fault = [](auto&& call, const char* routine) {
    try {
      call();
      ADD_FAILURE() << routine << " did not throw";
    } catch (const InternalError& e) {
      EXPECT_STREQ(e.what(), "Illegal pointer to start of channel block");
      EXPECT_EQ(e.routine, routine);
    }
  };
  expect_fault([&] { (void)make_channel(data, other.data(), 1); }, "make_channel");
  expect_fault([&] { (void)make_channel(data, table() + 1, 1); }, "make_channel");
  expect_fault([&] { sort_and_pack(data, other.data(), feedback); }, "sort_and_pack");
  EXPECT_EQ(data.channels, ChannelTable{});
}

TEST_F(ChannelOps, SwitchToBandWidensFromTheStandardTableOnly) {
  switch_to_band(data.bands, 4, 1000000, feedback);
  EXPECT_EQ(current_band(data.bands), (BandEntry{42000000, 39000000, 45400000}));
  switch_to_band(data.bands, 4, 1000000, feedback);
  EXPECT_EQ(current_band(data.bands), (BandEntry{42000000, 39000000, 45400000}));
  switch_to_band(data.bands, 4, 0, feedback);
  EXPECT_EQ(current_band(data.bands), (BandEntry{42000000, 40000000, 44400000}));
  EXPECT_EQ(data.bands.current, 4);
  EXPECT_EQ(feedback.calls, (std::vector<std::string>{"limits:39000000-45400000", "limits:39000000-45400000",
                                                      "limits:40000000-44400000"}));
  EXPECT_EQ(data.bands.standard, kStandardBandTable);
}

TEST_F(ChannelOps, ExtendedRangesOfEveryBand) {
  const std::array<std::array<std::int32_t, 2>, 5> ranges = {
      {{6600000, 9000000}, {14300000, 16500000}, {15500000, 17700000}, {39000000, 45400000}, {43000000, 48000000}}};
  for (std::int16_t band = 1; band <= 5; ++band) {
    switch_to_band(data.bands, band, kBandExtensions[static_cast<std::size_t>(band - 1)], feedback);
    const auto& b = current_band(data.bands);
    EXPECT_EQ(b.lower_limit, ranges[static_cast<std::size_t>(band - 1)][0]) << band;
    EXPECT_EQ(b.upper_limit, ranges[static_cast<std::size_t>(band - 1)][1]) << band;
  }
}

TEST_F(ChannelOps, SwitchToBandFaults) {
  struct Case {
    std::int16_t band;
    const char* message;
  };
  data.bands.working[2].default_frequency = 0;
  for (auto c : {Case{0, "Illegal band no. selected"}, Case{6, "Illegal band no. selected"},
                 Case{-1, "Illegal band no. selected"}, Case{3, "No table for band 3 available"}}) {
    try {
      switch_to_band(data.bands, c.band, 0, feedback);
      ADD_FAILURE() << c.band;
    } catch (const InternalError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.routine, "switch_to_band");
    }
  }
  EXPECT_EQ(data.bands.current, 0);
  EXPECT_THROW(current_band(data.bands), InternalError);
}

TEST_F(ChannelOps, SortAndPackDropsIncompleteEntries) {
  data.channels[0] = {7, 14600000, 14600000, 1, 2, 1};
  data.channels[2] = {3, 14600000, 0, 0, 0, 1};
  data.channels[3] = {12, 14700000, 14800000, 0, 0, 0};
  data.channels[5] = {1, 0, 14800000, 0, 0, 1};
  data.channels[6].tx_frequency = 14600000;  // empty mark with a frequency
  data.channels[6].rx_frequency = 14600000;
  sort_and_pack(data, table(), feedback);
  std::vector<std::int16_t> expected(20, kEmptyChannel);
  expected[0] = 7;
  expected[1] = 12;
  EXPECT_EQ(numbers(), expected);
  EXPECT_EQ(data.channels[1], (ChannelEntry{12, 14700000, 14800000, 0, 0, 0}));
  for (std::size_t i = 2; i < 20; ++i) EXPECT_EQ(data.channels[i], ChannelEntry{}) << i;
  EXPECT_EQ(feedback.calls,
            (std::vector<std::string>{"message:Kanäle werden sortiert und gepackt - Bitte kurz um Geduld...", "remove"}));
  // Packing again changes nothing.
  auto packed = data.channels;
  sort_and_pack(data, table(), feedback);
  EXPECT_EQ(data.channels, packed);
}

TEST_F(ChannelOps, SortAndPackOrdersAFullTable) {
  for (std::size_t i = 0; i < 20; ++i)
    data.channels[i] = {static_cast<std::int16_t>((i * 7) % 20 + 80), 14600000, 14600000, 0, 0, 1};
  sort_and_pack(data, table(), feedback);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(data.channels[i].number, 80 + static_cast<int>(i));
}

TEST(GridDivisor, TwelveAndAHalfBeforeTen) {
  struct Case {
    std::int32_t f;
    std::int32_t divisor;
  };
  for (auto c : {Case{14601250, 1250}, Case{14601000, 1000}, Case{14600500, 0}, Case{14600000, 1250},
                 Case{14602000, 1000}, Case{14602500, 1250}, Case{0, 1250}, Case{-1000, 1000}})
    EXPECT_EQ(grid_divisor(c.f), c.divisor) << c.f;
}

TEST(ClearChannel, WritesTheEmptyState) {
  ChannelEntry e{5, 1, 2, 3, 4, 0};
  clear_channel(e);
  EXPECT_EQ(e, (ChannelEntry{1000, 0, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace vsk
