// Any channel entry on any band through the channel block encoder; what a
// storable grid frequency inside the band's extended limits encodes must
// decode to the same entry.
#include <cstdint>
#include <cstring>

#include "image/channel_block.h"
#include "model/band_table.h"
#include "model/channel_ops.h"

namespace {

template <typename T>
T take(const std::uint8_t*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

bool inside(int band, std::int32_t f) {
  const auto& b = vsk::kStandardBandTable[static_cast<std::size_t>(band)];
  const std::int32_t ext = vsk::kBandExtensions[static_cast<std::size_t>(band)];
  return f >= b.lower_limit - ext && f <= b.upper_limit + ext && vsk::grid_divisor(f) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  const std::uint8_t* p = data;
  vsk::ChannelEntry e;
  const int band = take<std::uint8_t>(p) % 6;  // 5: a value no band has
  e.number = static_cast<std::int16_t>(take<std::uint8_t>(p) % 100);
  e.tx_frequency = take<std::int32_t>(p);
  e.rx_frequency = take<std::int32_t>(p);
  e.tx_tone = static_cast<std::int16_t>(take<std::uint8_t>(p) % 38);
  e.rx_tone = static_cast<std::int16_t>(take<std::uint8_t>(p) % 38);
  e.tx_power = static_cast<std::int16_t>(take<std::uint8_t>(p) & 1);
  std::uint8_t block[10];
  const auto err = vsk::encode_channel_block(e, band, block);
  vsk::ChannelEntry back;
  vsk::decode_channel_block(block, band, back);
  if (err == vsk::StoreError::none && band < 5 && inside(band, e.tx_frequency) && inside(band, e.rx_frequency) &&
      !(back == e))
    __builtin_trap();
  return 0;
}
