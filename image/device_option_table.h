#pragma once
// Where each device option lies in the EPROM image and how it is coded: the
// one table that the encoder and decoder, the converter's printout, the JSON
// keys and the readable sheet all read. Rows in record order, then the group
// call tone and the special tones that stand beside the record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/band_table.h"
#include "model/device_options.h"
#include "model/internal_error.h"
#include "model/tone_systems.h"

namespace vsk {

enum class Codec : std::uint8_t {
  byte,              // the value's low 8 bits
  tens,              // the value / 10 (ms in units of 10 ms)
  bcd,               // two BCD digits
  band_code,         // band 0..4 as its code 2, 0, 1, 4, 3
  spacing_bits,      // bits 7-6 (01, 10, 11); the identification step writes them
  tone_system_bits,  // bits 7-6; the identification step writes them
  ack_mode,          // 0, 1, 2 as 0, 2, 3
  group_call_mode,   // choice 0..3 as 0, 3, 4, 5 in bits 6-0
  call_signal,       // bit 7 set when the call signal is off
  digits,            // one tone digit code per character
  ack_digits,        // tone digits; under ack_mode 2 the decoder code, third digit moved by 5
  group_call_tone,   // a tone digit, or "G" by its tone system's code
  special_tones,     // five big-endian divider words
};

struct DeviceOptionField {
  std::string_view key;    // the working variable: JSON key and name in code
  std::string_view label;  // on screen and paper (UTF-8)
  std::size_t offset;      // EPROM image byte
  std::size_t width;       // bytes
  Codec codec;
  std::int16_t DeviceOptions::*number = nullptr;   // numbers and choices
  std::string DeviceOptions::*digits = nullptr;    // tone digit texts
  int lo = 0, hi = 0;                              // the range the forms enforce
  std::string_view unit = "";                      // of a number: "s", "ms", "Hz"
  std::span<const std::string_view> choices = {};  // texts of the choices 0, 1, ...
  std::size_t choosable = 0;                       // the first choices the forms step through; 0: all
};

namespace option_texts {
inline constexpr std::string_view kOffOn[] = {"aus", "ein"};
inline constexpr std::string_view kNoYes[] = {"nee", "ja"};
inline constexpr std::string_view kDisplay[] = {"Status", "Kanal"};
inline constexpr std::string_view kSpacing[] = {"12.5 KHz", "20.0 KHz", "25.0 KHz"};
inline constexpr std::string_view kEmergency[] = {"aus", "ohne Notton", "mit Notton"};
inline constexpr std::string_view kAckMode[] = {"aus", "ein", "+/-500"};
inline constexpr std::string_view kGroupCallMode[] = {"0", "3", "2", "1"};
inline constexpr std::string_view kCallSignal[] = {"ohne Anrufton", "mit Anrufton"};
}  // namespace option_texts

namespace device_option_rows {
using O = DeviceOptions;
namespace ot = option_texts;

inline constexpr DeviceOptionField kFields[] = {
    {"tx_time_limit", "Sendezeitbegr", 781, 1, Codec::byte, &O::tx_time_limit, nullptr, 0, 255, "s"},
    {"atris_mode", "Atrismode", 775, 1, Codec::byte, &O::atris_mode, nullptr, 0, 1, "", ot::kOffOn},
    {"tx_lead_time", "Sendervorlauf", 783, 1, Codec::tens, &O::tx_lead_time, nullptr, 0, 2550, "ms"},
    {"first_tone_a", "1.Ton Geber A", 2401, 1, Codec::tens, &O::first_tone_a, nullptr, 10, 2550, "ms"},
    {"first_tone_b", "1.Ton Geber B", 2402, 1, Codec::tens, &O::first_tone_b, nullptr, 10, 2550, "ms"},
    {"encoder_a_plus_b", "Geber A+B", 2077, 1, Codec::byte, &O::encoder_a_plus_b, nullptr, 0, 1, "", ot::kNoYes},
    {"pause_a_b", "Pause A-B", 2076, 1, Codec::tens, &O::pause_a_b, nullptr, 10, 2550, "ms"},
    {"display_mode", "Anzeige", 776, 1, Codec::byte, &O::display_mode, nullptr, 0, 1, "", ot::kDisplay},
    {"band", "Bereich", 774, 1, Codec::band_code, &O::band, nullptr, 0, 4, "", kBandTexts},
    {"channel_spacing", "Kanalabstand", 772, 1, Codec::spacing_bits, &O::channel_spacing, nullptr, 0, 2, "",
     ot::kSpacing},
    {"tone_system", "Tonreihe", 768, 1, Codec::tone_system_bits, &O::tone_system, nullptr, 0, 3, "", kToneSystemTexts,
     kChoosableToneSystems},
    {"emergency_mode", "Notrufmodus", 816, 1, Codec::byte, &O::emergency_mode, nullptr, 0, 2, "", ot::kEmergency},
    {"emergency_tone", "Notton", 817, 1, Codec::digits, nullptr, &O::emergency_tone},
    {"encoder_a", "Geber A", 790, 5, Codec::digits, nullptr, &O::encoder_a},
    {"encoder_b", "Geber B", 795, 5, Codec::digits, nullptr, &O::encoder_b},
    {"ack_mode", "Quittungsmodus", 810, 1, Codec::ack_mode, &O::ack_mode, nullptr, 0, 2, "", ot::kAckMode},
    {"id_repeat", "KG wiederholen", 784, 1, Codec::byte, &O::id_repeat, nullptr, 0, 255, "s"},
    {"ack_code", "Quittung", 811, 5, Codec::ack_digits, nullptr, &O::ack_code},
    {"id_code", "Kenngeber", 785, 5, Codec::digits, nullptr, &O::id_code},
    {"squelch_open_time", "LS-Öffnungszeit", 782, 1, Codec::byte, &O::squelch_open_time, nullptr, 0, 255, "s"},
    {"external_signal", "Aussensignal", 807, 1, Codec::byte, &O::external_signal, nullptr, 0, 1, "", ot::kOffOn},
    {"decoder_code", "Auswerter", 801, 5, Codec::digits, nullptr, &O::decoder_code},
    {"authorisation", "Autorisation", 808, 1, Codec::byte, &O::authorisation, nullptr, 0, 1, "", ot::kOffOn},
    {"clear_tone", "Loeschtonnr.", 809, 1, Codec::digits, nullptr, &O::clear_tone},
    {"collective_tone", "Sammelruftonnr.", 800, 1, Codec::digits, nullptr, &O::collective_tone},
    {"group_call_mode", "Gruppenrufmodus", 806, 1, Codec::group_call_mode, &O::group_call_mode, nullptr, 0, 3, "",
     ot::kGroupCallMode},
    {"call_signal", "Anrufsignal", 806, 1, Codec::call_signal, &O::call_signal, nullptr, 0, 1, "", ot::kCallSignal},
    {"status_upper", "Obere Statusgrenze", 778, 1, Codec::bcd, &O::status_upper, nullptr, 0, 99},
    {"status_lower", "Untere Statusgrenze", 777, 1, Codec::bcd, &O::status_lower, nullptr, 0, 99},
    {"preselect_status", "Vorwahlstatus", 779, 1, Codec::bcd, &O::preselect_status, nullptr, 0, 99},
    {"cold_start_channel", "Kaltstartkanal", 780, 1, Codec::bcd, &O::cold_start_channel, nullptr, 0, 99},
    {"group_call_tone", "Gruppenruftonnr.", 818, 1, Codec::group_call_tone},
    {"special_tones", "Sondertontabelle", 1907, 2 * kSpecialToneCount, Codec::special_tones, nullptr, nullptr, 300,
     3000, "Hz"},
};
}  // namespace device_option_rows

inline constexpr std::span<const DeviceOptionField> kDeviceOptionFields = device_option_rows::kFields;

// The row of a key. A key without a row does not compile where the row is
// used as a constant, and is a program fault elsewhere.
constexpr const DeviceOptionField& device_option(std::string_view key) {
  for (const auto& field : kDeviceOptionFields)
    if (field.key == key) return field;
  throw InternalError("No device option " + std::string(key), "device_option");
}

// The choices a user steps through in the forms.
constexpr std::span<const std::string_view> choosable_choices(const DeviceOptionField& field) {
  return field.choosable == 0 ? field.choices : field.choices.first(field.choosable);
}

// Its image byte, as a constant.
consteval std::size_t option_offset(std::string_view key) { return device_option(key).offset; }

}  // namespace vsk
