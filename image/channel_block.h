#pragma once
// The 10-byte channel block of the EPROM image and the CTCSS code table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "image/store_error.h"
#include "model/channel_table.h"

namespace vsk {

inline constexpr int kCtcssToneCount = 37;  // indices 1..37; 0 = none

// The 6-bit code written for a tone index 0..37.
std::uint8_t ctcss_code(int tone_index);
// The tone index of a 6-bit code, or nothing for a code outside the table.
std::optional<int> ctcss_index_of_code(std::uint8_t code);
// The tone in tenths of Hz of index 1..37 as the converter's printout shows it (670 = 67.0 Hz).
int ctcss_tenths_hz(int tone_index);
// The same as the editor's channel form and printed pages show it: 79.9 and
// 85.5 Hz for indices 5 and 7, otherwise as above.
int editor_ctcss_tenths_hz(int tone_index);
// The editor's text of a tone index 1..37: the index in two places and its
// tone, " 1 ( 67.0 Hz)" to "37 (250.3 Hz)".
std::string editor_ctcss_text(int tone_index);

// Encodes one entry for `band` (0..4) into `block`. Returns StoreError::none on
// success; on failure the block content is unspecified.
StoreError encode_channel_block(const ChannelEntry& entry, int band, std::span<std::uint8_t, 10> block);

// Decodes one block for `band` (0..4) into `entry`. Tone fields whose code is
// not in the table keep their previous value.
void decode_channel_block(std::span<const std::uint8_t, 10> block, int band, ChannelEntry& entry);

}  // namespace vsk
