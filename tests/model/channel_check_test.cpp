// The channel entry checks: numbers taken, frequency limits and the grid.
#include "model/channel_check.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(ChannelCheck, NumberTakenBeforeRangeAndItsOwnEntryIsFree) {
  ChannelTable table{};
  table[0].number = 5;
  table[3].number = 12;
  struct Case {
    int own;
    std::int64_t number;
    ChannelCheck expected;
  };
  for (const Case c : {Case{1, 5, ChannelCheck::number_taken}, Case{0, 5, ChannelCheck::accepted},
                       Case{-1, 12, ChannelCheck::number_taken}, Case{1, 0, ChannelCheck::accepted},
                       Case{1, 99, ChannelCheck::accepted}, Case{1, 100, ChannelCheck::illegal_value},
                       Case{1, -1, ChannelCheck::illegal_value},
                       // The empty mark of the unused entries is no number anybody holds.
                       Case{1, kEmptyChannel, ChannelCheck::illegal_value}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(check_channel_number(table, c.own, c.number), c.expected);
  }
}

TEST(ChannelCheck, FrequencyLimitsInclusiveThenTheGrid) {
  const BandEntry band2m = kStandardBandTable[1];  // 146..162 MHz
  struct Case {
    std::int64_t frequency;
    ChannelCheck expected;
  };
  for (const Case c : {Case{14601250, ChannelCheck::accepted}, Case{14601000, ChannelCheck::accepted},
                       Case{14600500, ChannelCheck::off_grid}, Case{14600000, ChannelCheck::accepted},
                       Case{16200000, ChannelCheck::accepted}, Case{16200100, ChannelCheck::illegal_value},
                       Case{14500000, ChannelCheck::illegal_value}, Case{14599500, ChannelCheck::illegal_value}}) {
    SCOPED_TRACE(c.frequency);
    EXPECT_EQ(check_channel_frequency(c.frequency, band2m), c.expected);
  }
}

TEST(ChannelCheck, WidestLimitsAreThoseOfTheBandLimitMenu) {
  // 2 m 146-162 widened by 3 MHz, 70 cm 400-444 by 10 MHz, 4 m by 2 MHz.
  EXPECT_EQ(widest_band_limits(1).lower_limit, 14300000);
  EXPECT_EQ(widest_band_limits(1).upper_limit, 16500000);
  EXPECT_EQ(widest_band_limits(3).lower_limit, 39000000);
  EXPECT_EQ(widest_band_limits(3).upper_limit, 45400000);
  EXPECT_EQ(widest_band_limits(0).lower_limit, 6600000);
  EXPECT_EQ(check_channel_frequency(14500000, widest_band_limits(1)), ChannelCheck::accepted);
}

}  // namespace
}  // namespace vsk
