#include "image/rx_divider.h"

#include <array>
#include <cmath>

namespace vsk {

RxDividers plain_dividers(std::int64_t osc_hz, std::int64_t rx_raster, int p) {
  const std::int64_t n = osc_hz / (p * rx_raster);
  return {n, osc_hz / rx_raster - n * p, static_cast<int>(5000000 / rx_raster), false};
}

// Radios in the field carry dividers found by the double arithmetic below;
// exact arithmetic picks other N and A for some frequencies, so the order of
// the operations is part of the format.
//
// The plain search tries each tolerance T = 100..900 Hz over all R and takes
// the first (T, R) whose error is below T. The error of an R does not
// depend on T, so one pass over R finds the same pair: the first R below
// 100 Hz ends the search at once, otherwise the pass notes the first R below
// each larger tolerance.
RxSearchResult search_rx_dividers(double osc_hz, int p) {
  constexpr int kTolerances = 9;
  struct Candidate {
    int r = 0;
    double n = 0, a = 0;
  };
  std::array<Candidate, kTolerances> first{};  // first R below (k + 1) x 100 Hz
  for (int r_div = kSearchMinR; r_div <= kSearchMaxR; ++r_div) {
    const double r = kSearchReferenceHz / r_div;
    const double n = std::trunc(osc_hz / (p * r));
    const double a = std::trunc(osc_hz / r - n * p + 0.5);
    const double error = std::fabs(std::trunc(osc_hz - (n * p + a) * r));
    if (error >= kTolerances * 100) continue;
    for (int k = 0; k < kTolerances; ++k) {
      if (first[k].r != 0) break;  // the larger tolerances already have theirs
      if (error < (k + 1) * 100) {
        for (int j = k; j < kTolerances && first[j].r == 0; ++j) first[j] = {r_div, n, a};
        break;
      }
    }
    if (first[0].r != 0) break;
  }
  for (const Candidate& c : first) {
    if (c.r == 0) continue;
    if (c.n > kLargestN) return {StoreError::n_too_large, {}};
    return {StoreError::none, {static_cast<std::int64_t>(c.n), static_cast<std::int64_t>(c.a), c.r, true}};
  }
  return {StoreError::no_divider, {}};
}

}  // namespace vsk
