#pragma once
// Motorola S-record files (.s19, .s28, .mot): the EPROM image as S-records.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"

namespace vsk {

// Far more than the S-record text of any 4096-byte image.
inline constexpr std::size_t kMaxSrecSize = 4u << 20;

enum class SrecAddress : std::uint8_t { two_bytes, three_bytes };

// The S-record text of an image: an S0 header "vaskor", data records of 32
// bytes from address 0 (S1 with two address bytes, or S2 with three), an S5
// record counting them and the end record (S9, or S8), upper-case digits,
// LF line ends.
std::string srec_text(std::span<const std::uint8_t> image, SrecAddress address = SrecAddress::two_bytes);

// The writer of the table of file formats: S2 records for a name ending in
// .s28 (any case), as the extension says, S1 for any other.
void write_srec(std::span<const std::uint8_t> image, const std::filesystem::path& file, std::string& out);

// Parses an S-record text into an EPROM image. S1, S2 and S3 data records
// land at their addresses; S0 headers are skipped; S5 and S6 records must
// count the data records before them; an end record (S7, S8 or S9) ends the
// text, and the text must end with it or with a count record, so that a file
// cut short is told. Bytes no record covers are 0xFF, as on an erased EPROM;
// `image` ends at the highest byte written. bad_hex_digit for a character
// that is not a hexadecimal digit; malformed for a bad checksum, a truncated
// or malformed record, data beyond the 4096-byte image, records that overlap,
// a count that is wrong, no end or no data at all. Each refusal names its
// line.
Outcome parse_srec(std::string_view text, std::vector<std::uint8_t>& image);

// The first bytes of an S-record text: records that begin with 'S' and the
// digit of their type.
bool looks_like_srec(std::string_view start, std::uintmax_t size);

}  // namespace vsk
