#pragma once
// The selective-call tone digit code, the special tone dividers and the band
// code of the EPROM image.
#include <cstdint>
#include <optional>

namespace vsk {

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

}  // namespace vsk
