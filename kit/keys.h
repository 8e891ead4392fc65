#pragma once
// BIOS key codes: scan code in the high byte, character in the low byte.
#include <cstdint>

namespace vsk {

using Key = std::uint16_t;

namespace keys {
inline constexpr Key kEsc = 0x011B;
inline constexpr Key kEnter = 0x1C0D;
inline constexpr Key kBackspace = 0x0E08;
inline constexpr Key kTab = 0x0F09;
inline constexpr Key kShiftTab = 0x0F00;
inline constexpr Key kSpace = 0x3920;
inline constexpr Key kF1 = 0x3B00;
inline constexpr Key kF2 = 0x3C00;
inline constexpr Key kF3 = 0x3D00;
inline constexpr Key kF4 = 0x3E00;
inline constexpr Key kF5 = 0x3F00;
inline constexpr Key kF6 = 0x4000;
inline constexpr Key kF7 = 0x4100;
inline constexpr Key kF8 = 0x4200;
inline constexpr Key kF9 = 0x4300;
inline constexpr Key kF10 = 0x4400;
inline constexpr Key kHome = 0x4700;
inline constexpr Key kUp = 0x4800;
inline constexpr Key kPgUp = 0x4900;
inline constexpr Key kLeft = 0x4B00;
inline constexpr Key kRight = 0x4D00;
inline constexpr Key kEnd = 0x4F00;
inline constexpr Key kDown = 0x5000;
inline constexpr Key kPgDn = 0x5100;
inline constexpr Key kIns = 0x5200;
inline constexpr Key kDel = 0x5300;
inline constexpr Key kCtrlLeft = 0x7300;
inline constexpr Key kCtrlRight = 0x7400;
inline constexpr Key kCtrlEnd = 0x7500;
inline constexpr Key kCtrlPgDn = 0x7600;
inline constexpr Key kCtrlHome = 0x7700;
inline constexpr Key kCtrlPgUp = 0x8400;
inline constexpr Key kCtrlC = 0x2E03;
}  // namespace keys

// The character of a key (low byte), CP437.
constexpr std::uint8_t key_char(Key k) { return static_cast<std::uint8_t>(k & 0xFF); }
constexpr std::uint8_t key_scan(Key k) { return static_cast<std::uint8_t>(k >> 8); }
// A key that types a character: a printable CP437 byte in the low byte.
constexpr bool is_printable(Key k) {
  const auto c = key_char(k);
  return c >= 0x20 && c != 0x7F;
}

// The BIOS code of a typed CP437 character (scan code as a US keyboard gives
// it for letters, digits and the blank; 0 elsewhere: only the character counts).
Key key_for_char(std::uint8_t cp437_char);

}  // namespace vsk
