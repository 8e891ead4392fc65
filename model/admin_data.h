#pragma once
// The administrative record: job data that travels in the tail of the working
// image and in data files, never in an EPROM.
#include <array>
#include <cstdint>
#include <string>

namespace vsk {

inline constexpr std::size_t kCustomerWidth = 50;
inline constexpr std::size_t kClientWidth = 50;
inline constexpr std::size_t kMaterialWidth = 15;
inline constexpr std::size_t kAccordingToWidth = 50;
inline constexpr std::size_t kMadeByWidth = 29;
inline constexpr std::size_t kRemarkLines = 10;
inline constexpr std::size_t kRemarkWidth = 50;

// Texts are CP437, blank-padded to exactly their field width.
struct AdminData {
  std::string customer = std::string(kCustomerWidth, ' ');
  std::string client = std::string(kClientWidth, ' ');
  std::uint16_t device_count = 0;
  std::string material = std::string(kMaterialWidth, ' ');
  std::int16_t receiver_option = 0;  // 0 ZVEI receiver, 1 CCIR receiver, 2 none
  std::int16_t option_print = 0;     // 0..6, the type byte
  std::string according_to = std::string(kAccordingToWidth, ' ');
  std::string admin_date = "00.00.00";  // date text, month counted from 00
  std::string made_by = std::string(kMadeByWidth, ' ');
  std::array<std::string, kRemarkLines> remarks = blank_remarks();
  bool operator==(const AdminData&) const = default;

  static std::array<std::string, kRemarkLines> blank_remarks() {
    std::array<std::string, kRemarkLines> r;
    r.fill(std::string(kRemarkWidth, ' '));
    return r;
  }
};

}  // namespace vsk
