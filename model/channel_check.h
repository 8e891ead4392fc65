#pragma once
// The checks of the channel entry form's exit routines, for every place that
// takes channels from outside (the form, channel plans, parameter sets): a
// channel number that no other entry holds, a frequency within the band
// limits and on the grid.
#include <cstdint>

#include "model/band_table.h"
#include "model/channel_table.h"

namespace vsk {

inline constexpr int kMaxChannelNumber = 99;

enum class ChannelCheck { accepted, number_taken, illegal_value, off_grid };

// The channel number of entry `own` (an index of `table`, or -1 for an entry
// outside it): refused when another used entry holds it (number_taken),
// then when it lies outside 0..99 (illegal_value).
ChannelCheck check_channel_number(const ChannelTable& table, int own, std::int64_t number);

// A frequency (10 Hz units): outside `limits` (inclusive) illegal_value, then
// off the 12.5 kHz and 10 kHz grid off_grid.
ChannelCheck check_channel_frequency(std::int64_t frequency, const BandEntry& limits);

// The limits of band 0..4 (the device option) widened as far as the channel
// form's band-limit menu widens them: what a technician may have entered.
BandEntry widest_band_limits(int band);

}  // namespace vsk
