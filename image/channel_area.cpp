#include "image/channel_area.h"

#include <algorithm>

#include "image/image_layout.h"
#include "model/channel_ops.h"

namespace vsk {
namespace {

std::span<std::uint8_t, 10> slot(WorkingImage& image, std::size_t s) {
  return std::span<std::uint8_t, 10>(&image[off::kChannelArea + off::kChannelBlockSize * s], 10);
}

}  // namespace

EncodeChannelsResult encode_channels(const ChannelTable& table, int band, WorkingImage& image) {
  std::size_t s = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ChannelEntry& e = table[i];
    if (e.number == kEmptyChannel) break;
    if (e.rx_frequency == 0 || e.tx_frequency == 0) continue;
    if (auto err = encode_channel_block(e, band, slot(image, s)); err != StoreError::none)
      return {err, static_cast<int>(i)};
    ++s;
  }
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(off::kChannelArea + off::kChannelBlockSize * s),
            image.begin() + static_cast<std::ptrdiff_t>(off::kChannelAreaEnd + 1), 0xFF);
  return {};
}

void decode_channels(const WorkingImage& image, int band, ChannelTable& table) {
  std::size_t s = 0;
  for (; s < off::kChannelSlots; ++s) {
    const std::size_t at = off::kChannelArea + off::kChannelBlockSize * s;
    if (image[at] == 0xFF) break;
    decode_channel_block(std::span<const std::uint8_t, 10>(&image[at], 10), band, table[s]);
  }
  for (; s < table.size(); ++s) clear_channel(table[s]);
}

}  // namespace vsk
