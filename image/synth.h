#pragma once
// Synthesizer constants and the plain divider arithmetic of the channel block.
#include <cstdint>

namespace vsk {

inline constexpr std::int64_t kIntermediateHz = 21400000;
inline constexpr double kMainReferenceHz = 5000000.0;
inline constexpr double kSearchReferenceHz = 5005000.0;
inline constexpr int kSearchMinR = 400;
inline constexpr int kSearchMaxR = 1020;
inline constexpr int kLargestN = 1020;

// Prescaler modulus: 80 on 70 cm (band 3 and 4), else 40.
constexpr int prescaler(int band) { return band == 3 || band == 4 ? 80 : 40; }
// The receive oscillator runs above the receive frequency on band 0, 1 and 3.
constexpr bool oscillator_above(int band) { return band == 0 || band == 1 || band == 3; }
// Raster of a frequency in Hz.
constexpr std::int64_t raster_of(std::int64_t hz) { return hz % 12500 == 0 ? 12500 : 10000; }
// Receive frequencies (Hz) that get the divider search.
constexpr bool in_search_window(std::int64_t hz) { return hz % 333300 < 80000; }

struct Dividers {
  std::int64_t n = 0;
  std::int64_t a = 0;
  bool fine = false;  // 12.5 kHz raster
};

// N and A on the frequency's own raster, no search.
constexpr Dividers tx_dividers(std::int64_t hz, int p) {
  const std::int64_t raster = raster_of(hz);
  const std::int64_t n = hz / (p * raster);
  return {n, hz / raster - n * p, raster == 12500};
}

}  // namespace vsk
