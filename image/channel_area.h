#pragma once
// The channel area of the EPROM image: 20 slots of 10 bytes at 823..1022.
#include "image/channel_block.h"
#include "model/channel_table.h"
#include "model/working_image.h"

namespace vsk {

struct EncodeChannelsResult {
  StoreError error = StoreError::none;
  int entry = -1;  // table index of the entry that could not be stored
  bool ok() const { return error == StoreError::none; }
};

// Writes the used entries in table order (stopping at the first empty mark;
// entries with a frequency 0 take no slot) and fills the rest up to byte 1023
// with 0xFF. Stops at the first receive frequency that cannot be stored.
EncodeChannelsResult encode_channels(const ChannelTable& table, int band, WorkingImage& image);

// Rewrites all 20 entries from the slots up to the first whose byte 0 is 0xFF;
// the rest are cleared.
void decode_channels(const WorkingImage& image, int band, ChannelTable& table);

}  // namespace vsk
