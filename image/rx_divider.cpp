#include "image/rx_divider.h"

#include <cmath>

namespace vsk {

RxDividers plain_dividers(std::int64_t osc_hz, std::int64_t rx_raster, int p) {
  const std::int64_t n = osc_hz / (p * rx_raster);
  return {n, osc_hz / rx_raster - n * p, static_cast<int>(5000000 / rx_raster), false};
}

// Radios in the field carry dividers found by exactly this double arithmetic;
// exact arithmetic picks other N and A for some frequencies, so the order of
// the operations is part of the format.
RxSearchResult search_rx_dividers(double osc_hz, int p) {
  for (int tolerance = 100; tolerance <= 900; tolerance += 100) {
    for (int r_div = kSearchMinR; r_div <= kSearchMaxR; ++r_div) {
      const double r = kSearchReferenceHz / r_div;
      const double n = std::trunc(osc_hz / (p * r));
      const double a = std::trunc(osc_hz / r - n * p + 0.5);
      const double error = std::fabs(std::trunc(osc_hz - (n * p + a) * r));
      if (error < tolerance) {
        if (n > kLargestN) return {StoreError::n_too_large, {}};
        return {StoreError::none, {static_cast<std::int64_t>(n), static_cast<std::int64_t>(a), r_div, true}};
      }
    }
  }
  return {StoreError::no_divider, {}};
}

}  // namespace vsk
