// Outside texts: well-formed UTF-8, or else read as Windows-1252.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(TextEncoding, WellFormedUtf8Only) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x93\xBB", true},  // ü, €, a radio
      {"M\xFCller", false},                                  // Windows-1252 ü
      {"\xC3", false},                                       // cut short
      {"\xE2\x82", false},
      {"\xC0\xAF", false},          // an overlong '/'
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_utf8(c.bytes), c.utf8) << c.bytes;
}

TEST(TextEncoding, WindowsCodePageWhereTheTextIsNoUtf8) {
  EXPECT_EQ(utf8_or_windows1252("M\xC3\xBCller"), "M\xC3\xBCller");
  EXPECT_EQ(utf8_or_windows1252("M\xFCller \x80 \x84Nord\x93"), "M\xC3\xBCller \xE2\x82\xAC \xE2\x80\x9ENord\xE2\x80\x9C");
  EXPECT_EQ(utf8_or_windows1252("x\x81"), std::nullopt);  // undefined in Windows-1252
}

}  // namespace
}  // namespace vsk
