#include "image/tone_digit.h"

namespace vsk {

std::optional<std::uint8_t> tone_digit_code(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'A' && digit <= 'E') return static_cast<std::uint8_t>(10 + digit - 'A');
  if (digit >= 'H' && digit <= 'L') return static_cast<std::uint8_t>(18 + digit - 'H');
  if (digit == '-') return 29;
  if (digit == 'V') return 31;
  return std::nullopt;
}

std::optional<char> tone_digit_char(std::uint8_t code) {
  if (code <= 9) return static_cast<char>('0' + code);
  if (code <= 14) return static_cast<char>('A' + code - 10);
  if (code == 15) return 'F';
  if (code >= 18 && code <= 22) return static_cast<char>('H' + code - 18);
  if (code == 29) return '-';
  if (code == 31) return 'V';
  return std::nullopt;
}

std::optional<std::uint16_t> special_tone_divider(int hz) {
  if (hz <= 0 || hz > 5000000 / 4) return std::nullopt;
  const std::int32_t q = 5000000 / (4 * hz);
  std::int32_t w = 2 * q;
  if (w == 0 || w > 0xFFFF) return std::nullopt;
  while (5000000 / (2 * w) > 3000) w += 2;
  return static_cast<std::uint16_t>(w);
}

std::optional<std::int16_t> special_tone_from_divider(std::uint16_t word) {
  if (word == 0) return std::nullopt;
  const std::int32_t hz = 5000000 / (2 * std::int32_t{word});
  // Words below 77 give tones beyond 16 bits: saturate rather than wrap.
  return static_cast<std::int16_t>(hz > 32767 ? 32767 : hz);
}

std::optional<std::uint8_t> band_code_of(int band) {
  static constexpr std::uint8_t kCodes[] = {2, 0, 1, 4, 3};
  if (band < 0 || band > 4) return std::nullopt;
  return kCodes[band];
}

std::optional<std::int16_t> band_of_code(std::uint8_t code) {
  static constexpr std::int16_t kBands[] = {1, 2, 0, 4, 3};
  if (code > 4) return std::nullopt;
  return kBands[code];
}

}  // namespace vsk
