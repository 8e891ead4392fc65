#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace vsk {
namespace {

// Converts with the C library's iconv; nothing on any refusal.
std::optional<std::string> iconv_utf8(std::string_view bytes, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 3 + 4, '\0');  // at most three UTF-8 bytes a character
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  const std::size_t done = iconv(cd, &in, &in_left, &to, &to_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - to_left);
  return out;
}

}  // namespace

bool is_utf8(std::string_view s) {
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // the least code point of each length
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more;  // continuation bytes
    char32_t cp;
    if (c < 0x80) more = 0, cp = c;
    else if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07;
    else return false;
    if (s.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

std::optional<std::string> utf8_or_windows1252(std::string_view bytes) {
  if (is_utf8(bytes)) return std::string(bytes);
  return iconv_utf8(bytes, "WINDOWS-1252");
}

}  // namespace vsk
