#pragma once
// The device options record, the selective-call tone digit code and the
// encoders that turn the options into EPROM image bytes and back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "image/working_image.h"

namespace vsk {

struct WorkingData;
struct Feedback;

// Decoded device options, in record order. Tone digit texts hold exactly as
// many characters as the field has digits.
struct DeviceOptions {
  std::int16_t tx_time_limit = 0;  // s; 0 = no transmitting, 255 = no limit
  std::int16_t atris_mode = 0;
  std::int16_t tx_lead_time = 140;  // ms
  std::int16_t first_tone_a = 70;   // ms
  std::int16_t first_tone_b = 70;   // ms
  std::int16_t encoder_a_plus_b = 0;
  std::int16_t pause_a_b = 70;  // ms
  std::int16_t display_mode = 0;
  std::int16_t band = 0;             // 0..4; band number = band + 1
  std::int16_t channel_spacing = 0;  // 0 = 12.5, 1 = 20, 2 = 25 kHz
  std::int16_t tone_system = 0;      // 0 ZVEI I, 1 ZVEI II, 2 CCIR, 3 ZVEI II erw
  std::int16_t emergency_mode = 0;
  std::string emergency_tone = "C";
  std::string encoder_a = "12345";
  std::string encoder_b = "12345";
  std::int16_t ack_mode = 0;  // 0 off, 1 on, 2 +-500
  std::int16_t id_repeat = 0;
  std::string ack_code = "12345";
  std::string id_code = "12345";
  std::int16_t squelch_open_time = 0;
  std::int16_t external_signal = 0;
  std::string decoder_code = "12345";
  std::int16_t authorisation = 0;
  std::string clear_tone = "A";
  std::string collective_tone = "B";
  std::int16_t group_call_mode = 0;  // choice 0..3
  std::int16_t call_signal = 1;
  std::int16_t status_upper = 0;
  std::int16_t status_lower = 0;
  std::int16_t preselect_status = 0;
  std::int16_t cold_start_channel = 0;
  bool operator==(const DeviceOptions&) const = default;
};

inline constexpr int kSpecialToneCount = 5;  // tones H, I, J, K, L
using SpecialTones = std::array<std::int16_t, kSpecialToneCount>;
inline constexpr SpecialTones kDefaultSpecialTones = {1750, 2135, 1000, 1000, 1000};

// Tone digit code: the byte of a selective-call digit, nothing for a character
// without a code (the encoder then leaves the image byte alone).
std::optional<std::uint8_t> tone_digit_code(char digit);
// The character of a code byte (also 15 -> 'F'), nothing for other bytes.
std::optional<char> tone_digit_char(std::uint8_t code);

// The divider word for a special tone in Hz. Nothing for a tone outside
// 1..5000000/4 Hz, which has no encoding.
std::optional<std::uint16_t> special_tone_divider(int hz);
// The tone a divider word produces; nothing for a zero word.
std::optional<std::int16_t> special_tone_from_divider(std::uint16_t word);

// Band code of image byte 774 for `band` 0..4, and back.
std::optional<std::uint8_t> band_code_of(int band);
std::optional<std::int16_t> band_of_code(std::uint8_t code);

// Writes every device option except channel_spacing and tone_system (the
// identification step writes those), group_call_tone and special_tones.
void encode_device_options(WorkingData& data);

// The inverse; reads tone_system (already decoded). A band byte with a code
// switches the channel model to that band with standard limits.
void decode_device_options(WorkingData& data, Feedback& feedback);

}  // namespace vsk
