#include "image/device_options_codec.h"

#include "image/bcd.h"
#include "image/device_option_table.h"
#include "image/tone_digit.h"
#include "model/channel_ops.h"
#include "model/working_data.h"

namespace vsk {
namespace {

std::uint8_t low8(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// A character without a code leaves its byte alone, so the template's or the
// previous conversion's byte survives.
void put_digits(WorkingImage& image, std::size_t at, const std::string& digits, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char c = i < digits.size() ? digits[i] : '\0';
    if (auto code = tone_digit_code(c)) image[at + i] = *code;
  }
}

void get_digits(const WorkingImage& image, std::size_t at, std::string& digits, std::size_t width) {
  digits.resize(width, ' ');
  for (std::size_t i = 0; i < width; ++i)
    if (auto c = tone_digit_char(image[at + i])) digits[i] = *c;
}

// The group call tone "G" has a code of its own per tone system; none under 3.
std::optional<std::uint8_t> group_g_code(int tone_system) {
  if (tone_system == 0 || tone_system == 2) return 10;
  if (tone_system == 1) return 13;
  return std::nullopt;
}

constexpr std::uint8_t kGroupModeCodes[] = {0, 3, 4, 5};

void encode_field(const DeviceOptionField& f, WorkingData& data) {
  const DeviceOptions& o = data.options;
  WorkingImage& im = data.image;
  std::uint8_t& b = im[f.offset];
  const int value = f.number ? o.*f.number : 0;
  switch (f.codec) {
    case Codec::byte:
      b = low8(value);
      break;
    case Codec::tens:
      b = low8(value / 10);
      break;
    case Codec::bcd:
      b = to_bcd(value);
      break;
    case Codec::band_code:
      if (auto code = band_code_of(value)) b = *code;
      break;
    case Codec::spacing_bits:
    case Codec::tone_system_bits:
      break;  // the identification step writes these bytes
    case Codec::ack_mode:
      b = value == 1 ? 2 : value == 2 ? 3 : 0;
      break;
    case Codec::group_call_mode:
      if (value >= 0 && value <= 3) b = kGroupModeCodes[value];
      break;
    case Codec::call_signal:
      if (value != 1) b = low8(b + 0x80);
      break;
    case Codec::digits:
      put_digits(im, f.offset, o.*f.digits, f.width);
      break;
    case Codec::ack_digits:
      put_digits(im, f.offset, o.*f.digits, f.width);
      // +-500: the acknowledgement is the decoder code with its third digit moved by 5.
      if (o.ack_mode == 2) {
        put_digits(im, f.offset, o.decoder_code, f.width);
        std::uint8_t& third = im[f.offset + 2];
        third = third < 5 ? low8(third + 5) : low8(third - 5);
      }
      break;
    case Codec::group_call_tone:
      if (data.group_call_tone != "G") put_digits(im, f.offset, data.group_call_tone, 1);
      else if (auto code = group_g_code(o.tone_system)) b = *code;
      break;
    case Codec::special_tones:
      for (std::size_t i = 0; i < data.special_tones.size(); ++i) {
        auto w = special_tone_divider(data.special_tones[i]);
        if (!w) continue;
        im[f.offset + 2 * i] = static_cast<std::uint8_t>(*w >> 8);
        im[f.offset + 2 * i + 1] = static_cast<std::uint8_t>(*w & 0xFF);
      }
      break;
  }
}

void decode_field(const DeviceOptionField& f, WorkingData& data, Feedback& feedback) {
  DeviceOptions& o = data.options;
  const WorkingImage& im = data.image;
  const std::uint8_t b = im[f.offset];
  auto set = [&](int v) { o.*f.number = static_cast<std::int16_t>(v); };
  switch (f.codec) {
    case Codec::byte:
      set(b);
      break;
    case Codec::tens:
      set(b * 10);
      break;
    case Codec::bcd:
      set(from_bcd(b));
      break;
    case Codec::band_code:
      if (auto band = band_of_code(b)) {
        set(*band);
        switch_to_band(data.bands, static_cast<std::int16_t>(*band + 1), 0, feedback);
      }
      break;
    case Codec::spacing_bits:
    case Codec::tone_system_bits:
      break;  // the identification step has read them
    case Codec::ack_mode:
      set(b == 2 ? 1 : b == 3 ? 2 : 0);
      break;
    case Codec::group_call_mode:
      for (int choice = 0; choice < 4; ++choice)
        if ((b & 0x7F) == kGroupModeCodes[choice]) set(choice);
      break;
    case Codec::call_signal:
      set((b & 0x80) ? 0 : 1);
      break;
    case Codec::digits:
    case Codec::ack_digits:
      get_digits(im, f.offset, o.*f.digits, f.width);
      break;
    case Codec::group_call_tone: {
      auto g = group_g_code(o.tone_system);
      if (g && b == *g) data.group_call_tone.assign(1, 'G');  // assign: GCC 12 warns falsely on = "G"
      else get_digits(im, f.offset, data.group_call_tone, 1);
      break;
    }
    case Codec::special_tones:
      for (std::size_t i = 0; i < data.special_tones.size(); ++i) {
        const auto w = static_cast<std::uint16_t>(im[f.offset + 2 * i] << 8 | im[f.offset + 2 * i + 1]);
        if (auto hz = special_tone_from_divider(w)) data.special_tones[i] = *hz;
      }
      break;
  }
}

}  // namespace

void encode_device_options(WorkingData& data) {
  for (const auto& field : kDeviceOptionFields) encode_field(field, data);
}

void decode_device_options(WorkingData& data, Feedback& feedback) {
  for (const auto& field : kDeviceOptionFields) decode_field(field, data, feedback);
}

}  // namespace vsk
