#pragma once
// The identification record in bytes 768..773 and the checksum in 819..822.
#include <cstdint>

#include "model/device_options.h"
#include "model/identification.h"
#include "model/working_image.h"

namespace vsk {

// Writes bytes 768..773 from the record, tone_system and channel_spacing.
void encode_identification(const Identification& id, const DeviceOptions& options, WorkingImage& image);

// Reads bytes 768..773 and 819..822 into the record and sets tone_system and
// channel_spacing. Any byte value decodes (non-BCD nibbles give non-digit
// characters but never fail).
void decode_identification(const WorkingImage& image, Identification& id, DeviceOptions& options);

// Writes the 16-bit checksum of bytes 0..4095 and its complement into
// 819..822 (placeholders first) and into the record.
void write_checksum(WorkingImage& image, Identification& id);

// The 16-bit wrapping sum of the EPROM image bytes 0..4095.
std::uint16_t eprom_sum(const WorkingImage& image);
std::uint16_t eprom_sum(const EpromImage& image);

// The checksum an image stores at 819..822 beside the one its bytes give.
struct ImageChecksum {
  std::uint16_t stored = 0;
  std::uint16_t complement = 0;
  std::uint16_t computed = 0;
  // The stored checksum is the bytes' sum and the complement its complement.
  bool holds() const { return stored == computed && complement == static_cast<std::uint16_t>(0xFFFF - stored); }
};
ImageChecksum image_checksum(const EpromImage& image);

// Byte 768 names a software version the system knows: 1 or 2 in its low six
// bits. An EPROM read refuses any other, and so does a burn of an image file.
constexpr bool is_known_software_version(std::uint8_t byte) { return (byte & 0x3F) == 1 || (byte & 0x3F) == 2; }

}  // namespace vsk
