#pragma once
// SHA-256 of a run of bytes, as 64 lower-case hexadecimal digits.
#include <cstdint>
#include <span>
#include <string>

namespace vsk {

std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace vsk
