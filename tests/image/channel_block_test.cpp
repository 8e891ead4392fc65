// One channel's ten bytes: worked examples, frequencies that cannot be stored,
// the 70 cm prescaler, decodes of any bytes, and the CTCSS codes.
#include "image/channel_block.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/cp437.h"

namespace vsk {
namespace {

using Block = std::array<std::uint8_t, 10>;

ChannelEntry channel(std::int16_t number, std::int32_t tx, std::int32_t rx, std::int16_t tx_tone = 0,
                     std::int16_t rx_tone = 0, std::int16_t power = 1) {
  return {number, tx, rx, tx_tone, rx_tone, power};
}

TEST(ChannelBlock, WorkedExamplesEncodeToTheirBytes) {
  struct Case {
    const char* what;
    int band;
    ChannelEntry entry;
    Block bytes;
  };
  const Case cases[] = {
      {"146.0125 searched with R 481", 1, channel(0, 14601250, 14601250),
       {0x00, 0x64, 0x89, 0x49, 0x01, 0xD4, 0xFE, 0x3B, 0x03, 0xC3}},
      // f mod 333300 = 114600: no search, R 400 on the 12.5 kHz raster;
      // oscillator 167.5 MHz = (335 x 40 + 0) x 12.5 kHz.
      {"146.1000 without search", 1, channel(12, 14610000, 14610000),
       {0x12, 0x53, 0xC0, 0x49, 0x08, 0x54, 0xFE, 0x39, 0x03, 0x21}},
      {"tx power 0 and tones", 1, channel(99, 14610000, 14610000, 1, 37, 0),
       {0x99, 0x53, 0xC0, 0x49, 0x08, 0x55, 0x3F, 0x01, 0x03, 0x21}},
  };
  for (const auto& c : cases) {
    Block block{};
    ASSERT_EQ(encode_channel_block(c.entry, c.band, block), StoreError::none) << c.what;
    EXPECT_EQ(block, c.bytes) << c.what;
    ChannelEntry back;
    decode_channel_block(block, c.band, back);
    EXPECT_EQ(back, c.entry) << c.what;
  }
}

TEST(ChannelBlock, UnstorableReceiveFrequenciesSayWhy) {
  Block block{};
  // 90.0875 MHz oscillator lies 2500 Hz below 18 x 5.005 MHz: no R within 900 Hz.
  EXPECT_EQ(encode_channel_block(channel(1, 6868750, 6868750), 0, block), StoreError::no_divider);
}

TEST(ChannelBlock, SeventyCentimetreDecodesWithItsPrescaler) {
  // 430.0000 MHz on band 3 (P 80, oscillator above) and band 4 (oscillator below).
  for (int band : {3, 4}) {
    Block block{};
    auto entry = channel(5, 43000000, 43000000);
    ASSERT_EQ(encode_channel_block(entry, band, block), StoreError::none) << band;
    ChannelEntry back;
    decode_channel_block(block, band, back);
    EXPECT_EQ(back, entry) << band;
    // Decoded with the 2 m prescaler the frequency is wrong.
    decode_channel_block(block, 1, back);
    EXPECT_NE(back.tx_frequency, entry.tx_frequency) << band;
  }
}

TEST(ChannelBlock, DecodeRoundsToTheNearestStepNotUp) {
  // Both frequencies are found with an oscillator more than 500 Hz high; a
  // decode that steps up to the next 2.5 kHz would move the channel.
  struct Case {
    int band;
    std::int32_t f;
  };
  for (auto c : {Case{0, 7536250}, Case{3, 40068750}}) {
    Block block{};
    auto entry = channel(1, c.f, c.f);
    ASSERT_EQ(encode_channel_block(entry, c.band, block), StoreError::none) << c.f;
    EXPECT_EQ((block[8] << 8 | block[9]), 2 * 402 + 1) << c.f;
    ChannelEntry back;
    decode_channel_block(block, c.band, back);
    EXPECT_EQ(back.rx_frequency, c.f);
  }
}

TEST(ChannelBlock, DecodeOfArbitraryBytesStaysDefined) {
  // Zero and negative divider words, unknown tone codes.
  const Block blocks[] = {
      {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
      {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0xFF, 0xFE, 0x00, 0x01},
      {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0xFF, 0xFE, 0x80, 0x01},
      {0xAB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF},
  };
  for (const auto& b : blocks) {
    ChannelEntry e;
    decode_channel_block(b, 0, e);
    decode_channel_block(b, 4, e);
  }
  ChannelEntry zero_divider;
  decode_channel_block(blocks[0], 1, zero_divider);
  EXPECT_EQ(zero_divider.rx_frequency, 0);
  // Code 0x31 is in no table row: the tone keeps its previous value.
  Block block = {0x01, 0x64, 0x89, 0x49, 0x01, 0xD4, 0x31, 0x3B, 0x03, 0xC3};
  ChannelEntry e;
  e.tx_tone = 17;
  decode_channel_block(block, 1, e);
  EXPECT_EQ(e.tx_tone, 17);
}

TEST(CtcssTable, CodesAreDistinctAndInvertible) {
  std::vector<int> seen(64, -1);
  for (int i = 0; i <= kCtcssToneCount; ++i) {
    auto code = ctcss_code(i);
    ASSERT_LT(code, 64);
    EXPECT_EQ(seen[code], -1) << "code " << int(code) << " twice";
    seen[code] = i;
    EXPECT_EQ(ctcss_index_of_code(code), i);
  }
  EXPECT_EQ(ctcss_code(0), 62);
  EXPECT_EQ(ctcss_code(37), 0);
  EXPECT_EQ(ctcss_tenths_hz(1), 670);
  EXPECT_EQ(ctcss_tenths_hz(5), 797);
  EXPECT_EQ(ctcss_tenths_hz(37), 2503);
  EXPECT_EQ(ctcss_index_of_code(0x31), std::nullopt);
}

}  // namespace
}  // namespace vsk
