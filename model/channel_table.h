#pragma once
// The channel table: 20 channel entries in memory, with frequencies in units
// of 10 Hz (146.0125 MHz is 14601250; 0 means not set).
#include <array>
#include <cstdint>

namespace vsk {

inline constexpr std::int16_t kEmptyChannel = 1000;
inline constexpr int kChannelCount = 20;

struct ChannelEntry {
  std::int16_t number = kEmptyChannel;  // 0..99, or kEmptyChannel
  std::int32_t tx_frequency = 0;
  std::int32_t rx_frequency = 0;
  std::int16_t tx_tone = 0;  // CTCSS tone index 0..37, 0 = none
  std::int16_t rx_tone = 0;
  std::int16_t tx_power = 1;
  bool operator==(const ChannelEntry&) const = default;
};

using ChannelTable = std::array<ChannelEntry, kChannelCount>;

}  // namespace vsk
