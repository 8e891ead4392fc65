// Every frequency on the 12.5 kHz and 10 kHz grids inside each band's
// standard and extended limits: stored and read back, or refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "image/channel_block.h"
#include "image/rx_divider.h"
#include "image/synth.h"
#include "model/band_table.h"

namespace vsk {
namespace {

using Block = std::array<std::uint8_t, 10>;

std::set<std::int32_t> grid_frequencies(int band) {
  const auto& b = kStandardBandTable[static_cast<std::size_t>(band)];
  const std::int32_t ext = kBandExtensions[static_cast<std::size_t>(band)];
  std::set<std::int32_t> out;
  for (std::int32_t step : {1250, 1000}) {
    const std::int32_t first = (b.lower_limit - ext + step - 1) / step * step;
    for (std::int32_t f = first; f <= b.upper_limit + ext; f += step) out.insert(f);
  }
  return out;
}

TEST(ChannelSweep, EveryGridFrequencyRoundTripsOrIsRefused) {
  for (int band = 0; band < kBandCount; ++band) {
    int stored = 0, refused = 0;
    for (std::int32_t f : grid_frequencies(band)) {
      const ChannelEntry entry{42, f, f, 0, 0, 1};
      Block block{};
      const StoreError err = encode_channel_block(entry, band, block);
      if (err != StoreError::none) {
        ++refused;
        EXPECT_TRUE(in_search_window(std::int64_t{f} * 10)) << f;
        continue;
      }
      ++stored;
      ChannelEntry back;
      decode_channel_block(block, band, back);
      ASSERT_EQ(back, entry) << "band " << band << " frequency " << f;
    }
    EXPECT_GT(stored, 1000) << band;
    RecordProperty("band" + std::to_string(band) + "_refused", refused);
  }
}

// Where IEEE double and exact arithmetic part ways, the double result is the
// format: radios carry dividers found this way.
TEST(ChannelSweep, DoubleArithmeticDecidesTheDividers) {
  // 71.00000 MHz on band 0: N 185, A 40 (exact arithmetic would give 186, 0).
  const double osc = 71000000.0 + kIntermediateHz;
  auto found = search_rx_dividers(osc, prescaler(0));
  ASSERT_EQ(found.error, StoreError::none);
  EXPECT_EQ(found.dividers.n, 185);
  EXPECT_EQ(found.dividers.a, 40);
  // Stored in double, "N too large" in exact arithmetic.
  struct Case {
    int band;
    std::int32_t f;
  };
  for (auto c : {Case{3, 41603750}, Case{3, 41663750}, Case{3, 41703750}, Case{3, 44166250}}) {
    Block block{};
    EXPECT_EQ(encode_channel_block({1, c.f, c.f, 0, 0, 1}, c.band, block), StoreError::none) << c.f;
  }
}

TEST(ChannelSweep, BothRefusalsOccurInsideTheBands) {
  std::set<StoreError> seen;
  for (int band = 0; band < kBandCount; ++band)
    for (std::int32_t f : grid_frequencies(band)) {
      Block block{};
      seen.insert(encode_channel_block({1, f, f, 0, 0, 1}, band, block));
    }
  EXPECT_TRUE(seen.count(StoreError::n_too_large));
  EXPECT_TRUE(seen.count(StoreError::no_divider));
}

}  // namespace
}  // namespace vsk
