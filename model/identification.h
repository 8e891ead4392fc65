#pragma once
// The identification record.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vsk {

// Date texts are "dd.mm.yy" with the month counted from 00 (January) and the
// last two digits of the year.
inline constexpr std::size_t kDateTextSize = 8;

struct Identification {
  std::string prom_date = "00.00.00";  // set to today by reset_parameters
  std::int32_t prom_number = 0;        // 0..65535
  std::int32_t software_version = 2;   // 0..63
  std::uint16_t checksum = 0xFFFF;
  std::uint16_t checksum_complement = 0;
  bool operator==(const Identification&) const = default;
};

// The date text of a calendar day (month0 counted from 0).
std::string date_text(int day, int month0, int year);

}  // namespace vsk
