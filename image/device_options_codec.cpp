#include "image/device_options_codec.h"

#include "image/image_layout.h"
#include "image/tone_digit.h"
#include "model/channel_ops.h"
#include "model/working_data.h"

namespace vsk {
namespace {

std::uint8_t low8(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t bcd(int v) { return low8((v / 10) * 16 + v % 10); }
std::int16_t from_bcd(std::uint8_t b) { return static_cast<std::int16_t>((b >> 4) * 10 + (b & 0x0F)); }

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

void encode_codes(const DeviceOptions& o, WorkingImage& im) {
  put_digits(im, 790, o.encoder_a, 5);
  put_digits(im, 795, o.encoder_b, 5);
  put_digits(im, 811, o.ack_code, 5);
  put_digits(im, 785, o.id_code, 5);
  put_digits(im, 801, o.decoder_code, 5);
  put_digits(im, 809, o.clear_tone, 1);
  put_digits(im, 800, o.collective_tone, 1);
  put_digits(im, 817, o.emergency_tone, 1);
}

void encode_ack(const DeviceOptions& o, WorkingImage& im) {
  im[810] = o.ack_mode == 1 ? 2 : o.ack_mode == 2 ? 3 : 0;
  if (o.ack_mode != 2) return;
  // +-500: the acknowledgement is the decoder code with its third digit moved by 5.
  put_digits(im, 811, o.decoder_code, 5);
  im[813] = im[813] < 5 ? low8(im[813] + 5) : low8(im[813] - 5);
}

void encode_special_tones(const SpecialTones& tones, WorkingImage& im) {
  for (std::size_t i = 0; i < tones.size(); ++i) {
    auto w = special_tone_divider(tones[i]);
    if (!w) continue;
    im[off::kSpecialTones + 2 * i] = static_cast<std::uint8_t>(*w >> 8);
    im[off::kSpecialTones + 2 * i + 1] = static_cast<std::uint8_t>(*w & 0xFF);
  }
}

}  // namespace

void encode_device_options(WorkingData& data) {
  const DeviceOptions& o = data.options;
  WorkingImage& im = data.image;
  im[781] = low8(o.tx_time_limit);
  im[775] = low8(o.atris_mode);
  im[776] = low8(o.display_mode);
  if (auto code = band_code_of(o.band)) im[off::kBandCode] = *code;
  im[816] = low8(o.emergency_mode);
  im[784] = low8(o.id_repeat);
  im[782] = low8(o.squelch_open_time);
  im[807] = low8(o.external_signal);
  im[808] = low8(o.authorisation);
  static constexpr std::uint8_t kGroupModes[] = {0, 3, 4, 5};
  if (o.group_call_mode >= 0 && o.group_call_mode <= 3) im[806] = kGroupModes[o.group_call_mode];
  if (o.call_signal != 1) im[806] = low8(im[806] + 0x80);
  im[778] = bcd(o.status_upper);
  im[777] = bcd(o.status_lower);
  im[779] = bcd(o.preselect_status);
  im[780] = bcd(o.cold_start_channel);
  encode_codes(o, im);
  if (data.group_call_tone == "G") {
    if (auto code = group_g_code(o.tone_system)) im[818] = *code;
  } else {
    put_digits(im, 818, data.group_call_tone, 1);
  }
  encode_ack(o, im);
  encode_special_tones(data.special_tones, im);
  im[783] = low8(o.tx_lead_time / 10);
  im[off::kPauseAB] = low8(o.pause_a_b / 10);
  im[off::kFirstToneA] = low8(o.first_tone_a / 10);
  im[off::kFirstToneB] = low8(o.first_tone_b / 10);
  im[off::kEncoderAPlusB] = low8(o.encoder_a_plus_b);
}

void decode_device_options(WorkingData& data, Feedback& feedback) {
  DeviceOptions& o = data.options;
  const WorkingImage& im = data.image;
  o.tx_time_limit = im[781];
  o.atris_mode = im[775];
  o.display_mode = im[776];
  if (auto band = band_of_code(im[off::kBandCode])) {
    o.band = *band;
    switch_to_band(data.bands, static_cast<std::int16_t>(*band + 1), 0, feedback);
  }
  o.emergency_mode = im[816];
  o.id_repeat = im[784];
  o.squelch_open_time = im[782];
  o.external_signal = im[807];
  o.authorisation = im[808];
  switch (im[806] & 0x7F) {
    case 0: o.group_call_mode = 0; break;
    case 3: o.group_call_mode = 1; break;
    case 4: o.group_call_mode = 2; break;
    case 5: o.group_call_mode = 3; break;
    default: break;
  }
  o.call_signal = (im[806] & 0x80) ? 0 : 1;
  o.status_upper = from_bcd(im[778]);
  o.status_lower = from_bcd(im[777]);
  o.preselect_status = from_bcd(im[779]);
  o.cold_start_channel = from_bcd(im[780]);
  get_digits(im, 790, o.encoder_a, 5);
  get_digits(im, 795, o.encoder_b, 5);
  get_digits(im, 811, o.ack_code, 5);
  get_digits(im, 785, o.id_code, 5);
  get_digits(im, 801, o.decoder_code, 5);
  get_digits(im, 809, o.clear_tone, 1);
  get_digits(im, 800, o.collective_tone, 1);
  get_digits(im, 817, o.emergency_tone, 1);
  auto g = group_g_code(o.tone_system);
  if (g && im[818] == *g)
    data.group_call_tone.assign(1, 'G');  // assign: GCC 12 warns falsely on = "G"
  else
    get_digits(im, 818, data.group_call_tone, 1);
  o.ack_mode = im[810] == 2 ? 1 : im[810] == 3 ? 2 : 0;
  for (std::size_t i = 0; i < data.special_tones.size(); ++i) {
    const auto w = static_cast<std::uint16_t>(im[off::kSpecialTones + 2 * i] << 8 | im[off::kSpecialTones + 2 * i + 1]);
    if (auto hz = special_tone_from_divider(w)) data.special_tones[i] = *hz;
  }
  o.tx_lead_time = static_cast<std::int16_t>(im[783] * 10);
  o.pause_a_b = static_cast<std::int16_t>(im[off::kPauseAB] * 10);
  o.first_tone_a = static_cast<std::int16_t>(im[off::kFirstToneA] * 10);
  o.first_tone_b = static_cast<std::int16_t>(im[off::kFirstToneB] * 10);
  o.encoder_a_plus_b = im[off::kEncoderAPlusB];
}

}  // namespace vsk
