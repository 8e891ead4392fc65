#pragma once
// What the readers and writers of record texts (Intel HEX, S-record) share:
// hexadecimal digits, refusals that name the line, and the image their data
// records fill.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

// 0..15, or -1 for a character that is no hexadecimal digit (either case).
constexpr int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two upper-case digits of a byte; returns the place after them. Writing
// through a returned pointer, not a captured one, keeps the pointer in a
// register.
inline char* put_hex2(char* out, unsigned b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out[0] = kDigits[b >> 4 & 0x0F];
  out[1] = kDigits[b & 0x0F];
  return out + 2;
}

// A character as a message shows it: 'G', or "byte 0x07" for one that does
// not print.
std::string shown_char(char c);

// The line without blanks and the CR of a CR LF line end around it.
std::string_view trimmed_line(std::string_view line);

// The offset of the first character of `text` that is no hexadecimal digit,
// or npos.
std::size_t first_non_hex(std::string_view text);

// The byte of digit pair `k` of `digits`, all of them hexadecimal.
constexpr std::uint8_t hex_pair(std::string_view digits, std::size_t k) {
  return static_cast<std::uint8_t>(hex_value(digits[2 * k]) * 16 + hex_value(digits[2 * k + 1]));
}

// Refuses, at `line` of a text in `format`, the first character of a
// record's `digits` that is no hexadecimal digit, naming its column
// (`first_column` is that of digits[0]). Ok when all are digits.
Outcome hex_digit_refusal(std::string_view format, std::size_t line, std::string_view digits,
                          std::size_t first_column);

// Whether the first bytes of a file are those of a record text whose
// records begin with `mark`: printable ASCII and line ends only, and `mark`
// the first character after any blanks.
bool starts_as_records(std::string_view start, char mark);

// A refusal at `line` of a text in `format` ("Intel HEX line 3"), or of the
// whole text when `line` is 0.
Outcome record_refusal(Reason reason, std::string_view format, std::size_t line, std::string detail);

// The data records of one text placed into a 4096-byte image. The cells no
// record covers stay erased (0xFF); data past the image, or over data an
// earlier record placed, is refused naming both records' lines.
class RecordImage {
 public:
  explicit RecordImage(std::string_view format);

  // False, with `why`, when the data is refused.
  bool add(std::uint64_t address, std::span<const std::uint8_t> data, std::size_t line, Outcome& why);

  bool has_data() const { return has_data_; }
  // The image up to its highest byte written.
  std::vector<std::uint8_t> image() const { return {image_.begin(), image_.begin() + static_cast<std::ptrdiff_t>(end_)}; }

 private:
  std::string_view format_;
  std::array<std::uint8_t, kEpromSize> image_{};
  std::array<std::uint32_t, kEpromSize> line_of_{};  // the line that wrote each cell, 0 for none
  std::size_t end_ = 0;
  bool has_data_ = false;
};

}  // namespace vsk
