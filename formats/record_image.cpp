#include "formats/record_image.h"

#include <algorithm>
#include <cstdio>

namespace vsk {
namespace {

std::string span_text(std::size_t first, std::size_t last) {
  char text[32];
  if (first == last)
    std::snprintf(text, sizeof text, "0x%04zX", first);
  else
    std::snprintf(text, sizeof text, "0x%04zX-0x%04zX", first, last);
  return text;
}

}  // namespace

std::string shown_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char text[3];
  put_hex2(text, u);
  return "byte 0x" + std::string(text, 2);
}

std::string_view trimmed_line(std::string_view s) {
  const char* blanks = " \t\r\n\f\v";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

std::size_t first_non_hex(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (hex_value(text[i]) < 0) return i;
  return std::string_view::npos;
}

Outcome hex_digit_refusal(std::string_view format, std::size_t line, std::string_view digits,
                          std::size_t first_column) {
  const std::size_t bad = first_non_hex(digits);
  if (bad == std::string_view::npos) return {};
  return record_refusal(Reason::bad_hex_digit, format, line,
                        shown_char(digits[bad]) + " at column " + std::to_string(bad + first_column) +
                            " is not a hexadecimal digit");
}

bool starts_as_records(std::string_view start, char mark) {
  for (const char c : start) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u >= 0x7F) return false;
  }
  const auto first = start.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && start[first] == mark;
}

Outcome record_refusal(Reason reason, std::string_view format, std::size_t line, std::string detail) {
  Outcome o = failure(reason);
  o.where = line == 0 ? std::string(format) : std::string(format) + " line " + std::to_string(line);
  o.detail = std::move(detail);
  return o;
}

RecordImage::RecordImage(std::string_view format) : format_(format) { image_.fill(0xFF); }

bool RecordImage::add(std::uint64_t address, std::span<const std::uint8_t> data, std::size_t line, Outcome& why) {
  if (address + data.size() > image_.size()) {
    why = record_refusal(Reason::malformed, format_, line,
                         "data beyond the " + std::to_string(image_.size()) + "-byte image");
    return false;
  }
  const std::size_t start = static_cast<std::size_t>(address);
  const std::size_t end = start + data.size();
  // Records that overlap would let the later one win unseen.
  for (std::size_t a = start; a < end; ++a) {
    if (line_of_[a] == 0) continue;
    std::size_t b = a;
    while (b + 1 < end && line_of_[b + 1] == line_of_[a]) ++b;
    why = record_refusal(Reason::malformed, format_, line,
                         "the record at " + span_text(start, end - 1) + " overlaps " + span_text(a, b) + " of line " +
                             std::to_string(line_of_[a]));
    return false;
  }
  std::copy(data.begin(), data.end(), image_.begin() + static_cast<std::ptrdiff_t>(start));
  std::fill(line_of_.begin() + static_cast<std::ptrdiff_t>(start), line_of_.begin() + static_cast<std::ptrdiff_t>(end),
            static_cast<std::uint32_t>(line));
  has_data_ = has_data_ || !data.empty();
  end_ = std::max(end_, end);
  return true;
}

}  // namespace vsk
