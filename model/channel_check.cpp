#include "model/channel_check.h"

#include "model/channel_ops.h"

namespace vsk {

ChannelCheck check_channel_number(const ChannelTable& table, int own, std::int64_t number) {
  for (int i = 0; i < kChannelCount; ++i)
    if (i != own && table[static_cast<std::size_t>(i)].number != kEmptyChannel &&
        table[static_cast<std::size_t>(i)].number == number)
      return ChannelCheck::number_taken;
  if (number < 0 || number > kMaxChannelNumber) return ChannelCheck::illegal_value;
  return ChannelCheck::accepted;
}

ChannelCheck check_channel_frequency(std::int64_t frequency, const BandEntry& limits) {
  if (frequency < limits.lower_limit || frequency > limits.upper_limit) return ChannelCheck::illegal_value;
  if (grid_divisor(static_cast<std::int32_t>(frequency)) == 0) return ChannelCheck::off_grid;
  return ChannelCheck::accepted;
}

BandEntry widest_band_limits(int band) {
  const auto b = static_cast<std::size_t>(band);
  BandEntry limits = kStandardBandTable.at(b);
  limits.lower_limit -= kBandExtensions[b];
  limits.upper_limit += kBandExtensions[b];
  return limits;
}

}  // namespace vsk
