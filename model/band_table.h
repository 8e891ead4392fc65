#pragma once
// The five frequency bands: standard and working band tables, band texts,
// band data file names and the fixed band-limit extensions.
#include <array>
#include <cstdint>
#include <string_view>

namespace vsk {

inline constexpr int kBandCount = 5;  // band numbers 1..5 = device option band 0..4

// Frequencies in 10 Hz units.
struct BandEntry {
  std::int32_t default_frequency = 0;
  std::int32_t lower_limit = 0;
  std::int32_t upper_limit = 0;
  bool operator==(const BandEntry&) const = default;
};

// Indexed by band number - 1.
using BandTable = std::array<BandEntry, kBandCount>;

inline constexpr BandTable kStandardBandTable = {{
    {7800000, 6800000, 8800000},
    {15500000, 14600000, 16200000},
    {16500000, 15800000, 17400000},
    {42000000, 40000000, 44400000},  // upper limit 444 MHz, not the 440 of its text
    {45500000, 44000000, 47000000},
}};

// Choice texts in the order of the device option band.
inline constexpr std::array<std::string_view, kBandCount> kBandTexts = {
    " 4m (68-88MHz)", " 2m (146-162MHz)", " 2m (158-174MHz)", "70cm (400-440MHz)", "70cm (440-470MHz)"};

// Band data file of each band, in the order of the device option band.
inline constexpr std::array<std::string_view, kBandCount> kBandDataFiles = {
    "hdata4.nvr", "hdata2u.nvr", "hdata2o.nvr", "hdata70u.nvr", "hdata70o.nvr"};

// Band-limit extension of the channel form's band-limit menu (10 Hz units).
inline constexpr std::array<std::int32_t, kBandCount> kBandExtensions = {200000, 300000, 300000, 1000000,
                                                                         1000000};

struct BandTables {
  BandTable standard = kStandardBandTable;  // never changed
  BandTable working = kStandardBandTable;   // only its limits change
  std::int16_t current = 0;                 // band number 1..5 of the current band; 0 before the first switch
  bool operator==(const BandTables&) const = default;
};

// The working entry of the current band. Throws InternalError when no band
// has been selected yet.
const BandEntry& current_band(const BandTables& bands);

}  // namespace vsk
