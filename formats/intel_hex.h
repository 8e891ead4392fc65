#pragma once
// .INT files: the EPROM image as Intel HEX text.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/binary_file.h"

namespace vsk {

// Far more than the Intel HEX text of any 4096-byte image.
inline constexpr std::size_t kMaxIntelHexSize = 4u << 20;

// Intel HEX text of an image: 32-byte data records from offset 0, upper-case
// digits, CRLF line ends, then the end record.
std::string intel_hex_text(std::span<const std::uint8_t> image);
// The same into `out`, replacing what it held (its storage is reused).
void intel_hex_text(std::span<const std::uint8_t> image, std::string& out);
// The writer of the table of file formats: the name plays no part.
void write_intel_hex(std::span<const std::uint8_t> image, const std::filesystem::path& file, std::string& out);

// Parses Intel HEX text into an EPROM image: each data record lands at its
// address (extended linear and extended segment addresses honoured, start
// address records ignored, the end record ends the text). Bytes no record
// covers are 0xFF, as on an erased EPROM. `image` ends at the highest byte
// written. bad_hex_digit for a character that is not a hexadecimal digit;
// malformed for a bad checksum, a truncated or malformed record, data beyond
// the 4096-byte image, records that overlap (with their addresses), no end
// record or no data at all. Each refusal names its line.
Outcome parse_intel_hex(std::string_view text, std::vector<std::uint8_t>& image);

// The first bytes of an Intel HEX text: records that begin with ':'.
bool looks_like_intel_hex(std::string_view start, std::uintmax_t size);

// Writes the .INT of the record; nothing is written without a template.
Outcome save_intel_file(const std::filesystem::path& file, const DataRecord& record,
                        const FirmwareTemplates& templates);

// Loads a .INT into a reproduced record.
Outcome load_intel_file(const std::filesystem::path& file, const Reproduction& repro, DataRecord& record);

}  // namespace vsk
