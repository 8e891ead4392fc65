#pragma once
// SHA-256 of a run of bytes, as 64 lower-case hexadecimal digits.
#include <cstdint>
#include <span>
#include <string>

namespace vsk {

// Empty when the digest cannot be made (libcrypto missing): sha256_trouble()
// says why.
std::string sha256_hex(std::span<const std::uint8_t> bytes);
// Why no digest can be made; empty when it can.
std::string sha256_trouble();

}  // namespace vsk
