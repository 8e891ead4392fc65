// The one-pass receive divider search against the plain search: nine
// tolerances, each over every R, in IEEE double with the same operations.
#include "image/rx_divider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/band_table.h"

namespace vsk {
namespace {

RxSearchResult reference_search(double osc_hz, int p) {
  for (int tolerance = 100; tolerance <= 900; tolerance += 100) {
    for (int r_div = 400; r_div <= 1020; ++r_div) {
      const double r = 5005000.0 / r_div;
      const double n = std::trunc(osc_hz / (p * r));
      const double a = std::trunc(osc_hz / r - n * p + 0.5);
      const double error = std::fabs(std::trunc(osc_hz - (n * p + a) * r));
      if (error < tolerance) {
        if (n > 1020) return {StoreError::n_too_large, {}};
        return {StoreError::none, {static_cast<std::int64_t>(n), static_cast<std::int64_t>(a), r_div, true}};
      }
    }
  }
  return {StoreError::no_divider, {}};
}

// Compares both searches for a receive frequency in 10 Hz units; false when
// the frequency is outside the search window.
void expect_same(int band, std::int64_t f10, int& searched) {
  const std::int64_t hz = f10 * 10;
  if (!in_search_window(hz)) return;
  ++searched;
  const double osc = static_cast<double>(oscillator_above(band) ? hz + kIntermediateHz : hz - kIntermediateHz);
  const auto want = reference_search(osc, prescaler(band));
  const auto got = search_rx_dividers(osc, prescaler(band));
  ASSERT_EQ(got.error, want.error) << "band " << band << " f " << f10;
  ASSERT_EQ(got.dividers.n, want.dividers.n) << "band " << band << " f " << f10;
  ASSERT_EQ(got.dividers.a, want.dividers.a) << "band " << band << " f " << f10;
  ASSERT_EQ(got.dividers.r, want.dividers.r) << "band " << band << " f " << f10;
}

std::array<std::int64_t, 2> extended_limits(int band) {
  const auto& b = kStandardBandTable[static_cast<std::size_t>(band)];
  const std::int32_t ext = kBandExtensions[static_cast<std::size_t>(band)];
  return {b.lower_limit - ext, b.upper_limit + ext};
}

TEST(RxDividerSearch, SameAsTheDefinedSearchOnEveryGridFrequency) {
  for (int band = 0; band < kBandCount; ++band) {
    const auto [lo, hi] = extended_limits(band);
    int searched = 0;
    for (std::int64_t step : {1250, 1000})
      for (std::int64_t f = (lo + step - 1) / step * step; f <= hi; f += step) expect_same(band, f, searched);
    EXPECT_GT(searched, 500) << band;
  }
}

TEST(RxDividerSearch, SameAsTheDefinedSearchOffTheGrid) {
  // Any 10 Hz step the limits allow, sampled, and every one around the
  // frequencies where the two arithmetics part ways.
  std::mt19937_64 rng(20261221);
  int searched = 0;
  for (int band = 0; band < kBandCount; ++band) {
    const auto [lo, hi] = extended_limits(band);
    std::uniform_int_distribution<std::int64_t> pick(lo, hi);
    for (int i = 0; i < 40000; ++i) expect_same(band, pick(rng), searched);
  }
  for (std::int64_t centre : {7100000, 41603750, 41663750, 41703750, 44166250, 7536250, 40068750})
    for (int band = 0; band < kBandCount; ++band) {
      const auto [lo, hi] = extended_limits(band);
      for (std::int64_t f = centre - 2000; f <= centre + 2000; ++f)
        if (f >= lo && f <= hi) expect_same(band, f, searched);
    }
  EXPECT_GT(searched, 10000);
}

TEST(RxDividerSearch, WorkedExampleAndBothFailures) {
  const auto found = search_rx_dividers(146012500.0 + 21400000.0, 40);
  ASSERT_EQ(found.error, StoreError::none);
  EXPECT_EQ(found.dividers.r, 481);
  EXPECT_EQ(found.dividers.n, 402);
  EXPECT_EQ(found.dividers.a, 9);
  EXPECT_EQ(search_rx_dividers(68687500.0 + 21400000.0, 40).error, StoreError::no_divider);
  // An oscillator beyond N 1020 at every R.
  EXPECT_EQ(search_rx_dividers(900000000.0, 40).error, StoreError::n_too_large);
}

}  // namespace
}  // namespace vsk
