#include "kit/keys.h"

#include <string_view>

namespace vsk {

Key key_for_char(std::uint8_t ch) {
  // Scan codes of a US keyboard for letters and digits; the character is
  // what the program looks at.
  static constexpr std::string_view kRow1 = "1234567890";
  static constexpr std::string_view kLetters = "qwertyuiopasdfghjklzxcvbnm";
  static constexpr std::uint8_t kLetterScan[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                                 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20, 0x21,
                                                 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D,
                                                 0x2E, 0x2F, 0x30, 0x31, 0x32};
  std::uint8_t scan = 0;
  const char lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : static_cast<char>(ch);
  if (auto p = kRow1.find(lower); ch < 0x80 && p != std::string_view::npos) {
    scan = static_cast<std::uint8_t>(0x02 + p);
  } else if (auto q = kLetters.find(lower); ch < 0x80 && q != std::string_view::npos) {
    scan = kLetterScan[q];
  } else if (ch == ' ') {
    scan = 0x39;
  }
  return static_cast<Key>(scan << 8 | ch);
}

}  // namespace vsk
