#pragma once
// The identification record and its bytes 768..773 and 819..822.
#include <cstdint>
#include <string>
#include <string_view>

#include "image/working_image.h"

namespace vsk {

struct DeviceOptions;

// Date texts are "dd.mm.yy" with the month counted from 00 (January) and the
// last two digits of the year.
inline constexpr std::size_t kDateTextSize = 8;

struct Identification {
  std::string prom_date = "00.00.00";  // set to today by reset_parameters
  std::int32_t prom_number = 0;        // 0..65535
  std::int32_t software_version = 2;   // 0..63
  std::uint16_t checksum = 0xFFFF;
  std::uint16_t checksum_complement = 0;
  bool operator==(const Identification&) const = default;
};

// The date text of a calendar day (month0 counted from 0).
std::string date_text(int day, int month0, int year);
// The computer's local date as a date text.
std::string local_today();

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

}  // namespace vsk
