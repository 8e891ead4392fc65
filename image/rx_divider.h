#pragma once
// Receive dividers: the plain ones on the main reference and the search over
// the 5.005 MHz reference.
#include <cstdint>

#include "image/store_error.h"
#include "image/synth.h"

namespace vsk {

struct RxDividers {
  std::int64_t n = 0;
  std::int64_t a = 0;
  int r = 0;
  bool searched = false;
};

struct RxSearchResult {
  StoreError error = StoreError::none;
  RxDividers dividers;
};

// Dividers on the main reference for oscillator frequency `osc_hz` with the
// receive frequency's raster (12500 or 10000 Hz) as reference.
RxDividers plain_dividers(std::int64_t osc_hz, std::int64_t rx_raster, int p);

// The search for an oscillator frequency in Hz with prescaler p: the first
// tolerance of 100..900 Hz, then the first R of 400..1020 within it, all in
// IEEE double with each operation in a fixed order (see the .cpp).
RxSearchResult search_rx_dividers(double osc_hz, int p);

}  // namespace vsk
