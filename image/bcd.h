#pragma once
// BCD bytes: two decimal digits, tens in the high nibble.
#include <cstdint>

namespace vsk {

// The BCD byte of 0..99; larger values keep the low 8 bits of the same sum.
constexpr std::uint8_t to_bcd(int value) { return static_cast<std::uint8_t>(((value / 10) * 16 + value % 10) & 0xFF); }

// The value of a BCD byte; a nibble above 9 counts as its value (0xAB is 110 + 11).
constexpr int from_bcd(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

}  // namespace vsk
