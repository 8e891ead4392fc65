// The whole-image test that vsk burn, build and fleet share: the stored
// checksum is the 16-bit sum of the 4096 bytes, its complement is its
// complement, and byte 0x300 names a known software version.
#include <gtest/gtest.h>

#include <functional>

#include "formats/data_folders.h"
#include "formats/parameter_set.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

EpromImage converted() {
  EpromImage image{};
  const auto source = test::source_data();
  EXPECT_TRUE(eprom_image_of(source / "hdata2u.nvr", DataFolders{{}, {source}}, "21.11.26", image).ok());
  return image;
}

// The sum of the bytes, computed here on its own.
unsigned sum_of(const EpromImage& image) {
  unsigned sum = 0;
  for (auto b : image) sum += b;
  return sum & 0xFFFF;
}

// Writes a checksum that holds for the bytes as they are.
void rechecksum(EpromImage& image) {
  unsigned sum = 0x1FE;
  for (std::size_t i = 0; i < image.size(); ++i)
    if (i < 819 || i > 822) sum += image[i];
  sum &= 0xFFFF;
  image[819] = static_cast<std::uint8_t>(sum >> 8);
  image[820] = static_cast<std::uint8_t>(sum);
  image[821] = static_cast<std::uint8_t>(~sum >> 8);
  image[822] = static_cast<std::uint8_t>(~sum);
}

TEST(RadioImage, ChecksumComplementAndVersionAreEachTested) {
  struct Case {
    const char* name;
    std::function<void(EpromImage&)> change;
    Reason reason;
  };
  const Case cases[] = {
      {"as converted", [](EpromImage&) {}, Reason::none},
      // The sum of the bytes stays the same; only the complement is wrong.
      {"complement bytes swapped", [](EpromImage& i) { std::swap(i[821], i[822]); }, Reason::bad_checksum},
      {"checksum bytes swapped", [](EpromImage& i) { std::swap(i[819], i[820]); }, Reason::bad_checksum},
      {"a firmware byte changed", [](EpromImage& i) { i[0x10] ^= 0x01; }, Reason::bad_checksum},
      {"software version 3 under a right checksum",
       [](EpromImage& i) {
         i[0x300] = static_cast<std::uint8_t>((i[0x300] & 0xC0) | 0x03);
         rechecksum(i);
       },
       Reason::unknown_software},
  };
  const EpromImage good = converted();
  ASSERT_NE(good[821], good[822]);
  ASSERT_NE(good[819], good[820]);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EpromImage image = good;
    c.change(image);
    const Outcome o = check_radio_image(image);
    EXPECT_EQ(o.reason, c.reason) << o.detail;
    if (c.reason != Reason::bad_checksum) continue;
    char words[96];
    std::snprintf(words, sizeof words, "the checksum at 819-822 is 0x%02X%02X/0x%02X%02X, the sum of its 4096 bytes 0x%04X",
                  image[819], image[820], image[821], image[822], sum_of(image));
    EXPECT_EQ(o.detail, words);
  }
}

}  // namespace
}  // namespace vsk
