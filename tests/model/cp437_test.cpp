// CP437 and Unicode both ways, and what outside text cannot hold.
#include "model/cp437.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  for (int b = 1; b < 256; ++b) {
    auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b) << b;
  }
}

TEST(Cp437, KnownGlyphsOfTheSystemTexts) {
  struct Case { const char* utf8; std::string cp; };
  const Case cases[] = {
      {"Ö", "\x99"}, {"ä", "\x84"}, {"ü", "\x81"}, {"ß", "\xE1"}, {"█", "\xDB"},
      {"┌─╖║╝═╘│", "\xDA\xC4\xB7\xBA\xBC\xCD\xD4\xB3"}, {"VASKOR", "VASKOR"}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp437(c.utf8), c.cp) << c.utf8;
    EXPECT_EQ(cp437_to_utf8(c.cp), c.utf8) << c.utf8;
  }
}

TEST(Cp437, RefusesWhatItCannotHold) {
  EXPECT_FALSE(utf8_to_cp437("€").has_value());
  EXPECT_FALSE(utf8_to_cp437("\xC3").has_value());          // truncated sequence
  EXPECT_FALSE(utf8_to_cp437("\xC0\xAF").has_value());      // overlong
  EXPECT_FALSE(utf8_to_cp437(std::string("a\0b", 3)).has_value());
  EXPECT_THROW(cp437("€"), std::logic_error);
}

TEST(Cp437, OutsideTextKeepsWhatItCanAndMarksTheRest) {
  struct Case {
    const char* utf8;
    std::string cp;
  };
  const Case cases[] = {
      {"Größe.dat", "Gr\x94\xE1" "e.dat"},
      {"Łódź.dat", "?\xA2" "d?.dat"},  // ó is in the code page, Ł and ź are not
      {"€5", "?5"},
      {"a\xC3", "a?"},          // truncated sequence
      {"\xC0\xAFx", "??x"},  // overlong: two bytes that begin no character
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437_marked(c.utf8), c.cp) << c.utf8;
}

}  // namespace
}  // namespace vsk
