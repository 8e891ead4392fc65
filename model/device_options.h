#pragma once
// The device options record with group call tone and special tones beside it.
#include <array>
#include <cstdint>
#include <string>

namespace vsk {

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

}  // namespace vsk
