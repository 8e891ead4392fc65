#include "image/identification_codec.h"

#include "image/device_option_table.h"
#include "image/image_layout.h"
#include "model/device_options.h"

namespace vsk {
namespace {

// Tone system and channel spacing share their bytes with the identification.
static_assert(option_offset("tone_system") == off::kIdentVersion);
static_assert(option_offset("channel_spacing") == off::kDateMonth);

// Digit value of a date text character; a missing character counts as '0'.
int digit(const std::string& text, std::size_t i) { return i < text.size() ? text[i] - '0' : 0; }

std::uint8_t nibbles(const std::string& text, std::size_t i) {
  return static_cast<std::uint8_t>(((digit(text, i) * 16) + digit(text, i + 1)) & 0xFF);
}

char digit_char(int value) { return static_cast<char>('0' + value); }

}  // namespace

void encode_identification(const Identification& id, const DeviceOptions& options, WorkingImage& image) {
  static constexpr std::uint8_t kToneBits[] = {0x00, 0x40, 0x80, 0xC0};
  std::uint8_t version = static_cast<std::uint8_t>(id.software_version & 0xFF);
  if (options.tone_system >= 0 && options.tone_system <= 3) version |= kToneBits[options.tone_system];
  image[off::kIdentVersion] = version;
  image[off::kPromNumber] = static_cast<std::uint8_t>((id.prom_number / 256) & 0xFF);
  image[off::kPromNumber + 1] = static_cast<std::uint8_t>(id.prom_number & 0xFF);
  const std::string& date = id.prom_date;
  image[off::kDateDay] = nibbles(date, 0);
  // Month counted from 1 in the byte: text 09 is 0x0A, text 10 is 0x11.
  std::uint8_t month = static_cast<std::uint8_t>((digit(date, 3) * 16 + digit(date, 4) + 1) & 0xFF);
  month |= options.channel_spacing == 1 ? 0x80 : options.channel_spacing == 2 ? 0xC0 : 0x40;
  image[off::kDateMonth] = month;
  image[off::kDateYear] = nibbles(date, 6);
}

void decode_identification(const WorkingImage& image, Identification& id, DeviceOptions& options) {
  const std::uint8_t day = image[off::kDateDay];
  const std::uint8_t month = image[off::kDateMonth];
  const std::uint8_t year = image[off::kDateYear];
  std::string date(kDateTextSize, '.');
  date[0] = digit_char(day >> 4);
  date[1] = digit_char(day & 0x0F);
  date[3] = digit_char((month >> 4) & 0x03);
  date[4] = digit_char((month & 0x0F) - 1);
  date[6] = digit_char(year >> 4);
  date[7] = digit_char(year & 0x0F);
  id.prom_date = date;
  id.prom_number = image[off::kPromNumber] * 256 + image[off::kPromNumber + 1];
  id.software_version = image[off::kIdentVersion] & 0x3F;
  options.tone_system = static_cast<std::int16_t>(image[off::kIdentVersion] >> 6);
  static constexpr std::int16_t kSpacing[] = {0, 0, 1, 2};
  options.channel_spacing = kSpacing[month >> 6];
  id.checksum = static_cast<std::uint16_t>(image[off::kChecksum] << 8 | image[off::kChecksum + 1]);
  id.checksum_complement =
      static_cast<std::uint16_t>(image[off::kChecksumComplement] << 8 | image[off::kChecksumComplement + 1]);
}

namespace {

template <class Image>
std::uint16_t sum_of(const Image& image) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < kEpromSize; ++i) sum += image[i];
  return static_cast<std::uint16_t>(sum);
}

}  // namespace

std::uint16_t eprom_sum(const WorkingImage& image) { return sum_of(image); }
std::uint16_t eprom_sum(const EpromImage& image) { return sum_of(image); }

ImageChecksum image_checksum(const EpromImage& image) {
  ImageChecksum c;
  c.stored = static_cast<std::uint16_t>(image[off::kChecksum] << 8 | image[off::kChecksum + 1]);
  c.complement = static_cast<std::uint16_t>(image[off::kChecksumComplement] << 8 | image[off::kChecksumComplement + 1]);
  c.computed = eprom_sum(image);
  return c;
}

void write_checksum(WorkingImage& image, Identification& id) {
  // Placeholders add up to 0x1FE like any stored pair, so the finished
  // image sums to its own checksum.
  image[off::kChecksum] = 0xFF;
  image[off::kChecksum + 1] = 0xFF;
  image[off::kChecksumComplement] = 0x00;
  image[off::kChecksumComplement + 1] = 0x00;
  const std::uint16_t sum = eprom_sum(image);
  id.checksum = sum;
  id.checksum_complement = static_cast<std::uint16_t>(0xFFFF - sum);
  image[off::kChecksum] = static_cast<std::uint8_t>(sum >> 8);
  image[off::kChecksum + 1] = static_cast<std::uint8_t>(sum & 0xFF);
  image[off::kChecksumComplement] = static_cast<std::uint8_t>(id.checksum_complement >> 8);
  image[off::kChecksumComplement + 1] = static_cast<std::uint8_t>(id.checksum_complement & 0xFF);
}

}  // namespace vsk
