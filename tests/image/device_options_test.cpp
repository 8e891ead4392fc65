// The device options in the image: tone digits, special tone dividers, every
// field round trip, each option in its own bytes, and the band codes.
#include "model/device_options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "image/device_options_codec.h"
#include "image/tone_digit.h"
#include "model/working_data.h"
#include "support/feedback_log.h"

namespace vsk {
namespace {

TEST(ToneDigit, CodesBothWays) {
  struct Case {
    char c;
    int code;
  };
  const Case cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'D', 13}, {'E', 14},
                        {'H', 18}, {'L', 22}, {'-', 29}, {'V', 31}};
  for (auto c : cases) {
    EXPECT_EQ(tone_digit_code(c.c), c.code) << c.c;
    EXPECT_EQ(tone_digit_char(static_cast<std::uint8_t>(c.code)), c.c) << c.c;
  }
  // "F" decodes but is never written; other characters and bytes have no code.
  EXPECT_EQ(tone_digit_char(15), 'F');
  for (char c : {'F', 'G', 'M', ' ', '\0', 'a'}) EXPECT_EQ(tone_digit_code(c), std::nullopt) << c;
  for (int b : {16, 17, 23, 28, 30, 32, 255}) EXPECT_EQ(tone_digit_char(static_cast<std::uint8_t>(b)), std::nullopt) << b;
}

TEST(SpecialTone, DividersAndTheirTones) {
  struct Case {
    int hz;
    int word;
    int back;
  };
  const Case cases[] = {{1750, 1428, 1750}, {3000, 834, 2997}, {300, 8332, 300}, {2135, 1170, 2136}};
  for (auto c : cases) {
    EXPECT_EQ(special_tone_divider(c.hz), c.word) << c.hz;
    EXPECT_EQ(special_tone_from_divider(static_cast<std::uint16_t>(c.word)), c.back) << c.hz;
  }
  // No encoding without a divider; a zero word decodes to nothing; tiny words saturate.
  EXPECT_EQ(special_tone_divider(0), std::nullopt);
  EXPECT_EQ(special_tone_divider(-5), std::nullopt);
  EXPECT_EQ(special_tone_divider(20), std::nullopt);  // word beyond 16 bits
  EXPECT_EQ(special_tone_divider(2147483647), std::nullopt);
  EXPECT_EQ(special_tone_divider(32767), 834);
  EXPECT_EQ(special_tone_from_divider(0), std::nullopt);
  EXPECT_EQ(special_tone_from_divider(1), 32767);
  EXPECT_EQ(special_tone_from_divider(77), 32467);
}

class DeviceOptionsCodec : public ::testing::Test {
 protected:
  WorkingData data;
  test::FeedbackLog feedback;
  void SetUp() override { data.image.fill(0x77); }
  int byte(std::size_t at) const { return data.image[at]; }
  WorkingData decoded() {
    WorkingData out;
    out.image = data.image;
    out.options.tone_system = data.options.tone_system;
    decode_device_options(out, feedback);
    return out;
  }
};

TEST_F(DeviceOptionsCodec, DefaultsRoundTrip) {
  encode_device_options(data);
  auto out = decoded();
  EXPECT_EQ(out.options, data.options);
  // Under ZVEI I "A" and "G" share byte 10, which reads back as "G".
  EXPECT_EQ(byte(818), 10);
  EXPECT_EQ(out.group_call_tone, "G");
  EXPECT_EQ(out.special_tones, (SpecialTones{1750, 2136, 1000, 1000, 1000}));
  EXPECT_EQ(byte(774), 2);  // band 0 is code 2
  EXPECT_EQ(feedback.calls, std::vector<std::string>{"limits:6800000-8800000"});
}

TEST_F(DeviceOptionsCodec, AcknowledgementPlusMinus500MovesTheThirdDecoderDigit) {
  struct Case {
    const char* decoder;
    std::array<int, 5> bytes;
    const char* ack;
  };
  // Below 5 the digit goes up by 5, from 5 on down by 5: the two sides of the
  // boundary and the ends.
  const Case cases[] = {{"12345", {1, 2, 8, 4, 5}, "12845"}, {"12745", {1, 2, 2, 4, 5}, "12245"},
                        {"12445", {1, 2, 9, 4, 5}, "12945"}, {"12545", {1, 2, 0, 4, 5}, "12045"},
                        {"12045", {1, 2, 5, 4, 5}, "12545"}, {"12945", {1, 2, 4, 4, 5}, "12445"}};
  for (const auto& c : cases) {
    data.options.ack_mode = 2;
    data.options.ack_code = "99999";
    data.options.decoder_code = c.decoder;
    encode_device_options(data);
    EXPECT_EQ(byte(810), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(byte(811 + i), c.bytes[i]) << c.decoder << " digit " << i;
    auto out = decoded();
    EXPECT_EQ(out.options.ack_code, c.ack);
    EXPECT_EQ(out.options.ack_mode, 2);
  }
}

TEST_F(DeviceOptionsCodec, ChoiceCodesAndScaledValues) {
  data.options.call_signal = 0;
  data.options.group_call_mode = 2;
  data.options.tx_lead_time = 145;
  data.options.status_upper = 42;
  data.options.ack_mode = 1;
  data.options.band = 3;
  encode_device_options(data);
  EXPECT_EQ(byte(806), 0x84);
  EXPECT_EQ(byte(783), 14);
  EXPECT_EQ(byte(778), 0x42);
  EXPECT_EQ(byte(810), 2);
  EXPECT_EQ(byte(774), 4);
  auto out = decoded();
  EXPECT_EQ(out.options.group_call_mode, 2);
  EXPECT_EQ(out.options.call_signal, 0);
  EXPECT_EQ(out.options.tx_lead_time, 140);
  EXPECT_EQ(out.options.status_upper, 42);
  EXPECT_EQ(out.options.ack_mode, 1);
  EXPECT_EQ(out.options.band, 3);
  EXPECT_EQ(out.bands.current, 4);
}

TEST_F(DeviceOptionsCodec, GroupCallToneGDependsOnTheToneSystem) {
  struct Case {
    int tone_system;
    int byte;  // -1: left alone
  };
  for (auto c : {Case{0, 10}, Case{1, 13}, Case{2, 10}, Case{3, -1}}) {
    data.image.fill(0x77);
    data.options.tone_system = static_cast<std::int16_t>(c.tone_system);
    data.group_call_tone = "G";
    encode_device_options(data);
    EXPECT_EQ(byte(818), c.byte < 0 ? 0x77 : c.byte) << c.tone_system;
    if (c.byte >= 0) {
      EXPECT_EQ(decoded().group_call_tone, "G") << c.tone_system;
    }
  }
  // The ZVEI II byte for "G" is the digit "D" under ZVEI I.
  data.image[818] = 13;
  data.options.tone_system = 0;
  EXPECT_EQ(decoded().group_call_tone, "D");
  data.options.tone_system = 3;
  data.image[818] = 10;
  EXPECT_EQ(decoded().group_call_tone, "A");
}

TEST_F(DeviceOptionsCodec, ValuesWithoutACodeLeaveTheirBytes) {
  data.options.encoder_a = "1F3G5";
  data.options.clear_tone = "";
  data.options.band = 7;
  data.options.group_call_mode = 9;
  data.special_tones[2] = 0;
  encode_device_options(data);
  EXPECT_EQ(byte(790), 1);
  EXPECT_EQ(byte(791), 0x77);
  EXPECT_EQ(byte(793), 0x77);
  EXPECT_EQ(byte(809), 0x77);
  EXPECT_EQ(byte(774), 0x77);
  EXPECT_EQ(byte(806), 0x77);
  EXPECT_EQ(byte(1911), 0x77);
  EXPECT_EQ(byte(1912), 0x77);
  // Bytes without a code decode to nothing: the previous characters stay.
  data.image[790] = 15;
  data.image[791] = 40;
  data.image[774] = 9;
  data.image[806] = 0x86;
  WorkingData out;
  out.image = data.image;
  out.options.encoder_a = "ABCDE";
  out.options.band = 2;
  out.options.group_call_mode = 3;
  decode_device_options(out, feedback);
  EXPECT_EQ(out.options.encoder_a, "FB3D5");
  EXPECT_EQ(out.options.band, 2);
  EXPECT_EQ(out.options.group_call_mode, 3);
  EXPECT_EQ(out.options.call_signal, 0);
  EXPECT_EQ(out.bands.current, 0);  // no band switch
}

TEST_F(DeviceOptionsCodec, EveryFieldRoundTrips) {
  DeviceOptions& o = data.options;
  o = {};
  o.tx_time_limit = 255;
  o.atris_mode = 1;
  o.tx_lead_time = 2550;
  o.first_tone_a = 10;
  o.first_tone_b = 2550;
  o.encoder_a_plus_b = 1;
  o.pause_a_b = 1230;
  o.display_mode = 1;
  o.band = 4;
  o.tone_system = 2;
  o.emergency_mode = 2;
  o.emergency_tone = "V";
  o.encoder_a = "0-HLV";
  o.encoder_b = "98765";
  o.id_repeat = 200;
  o.ack_code = "ABCDE";
  o.id_code = "IJK12";
  o.squelch_open_time = 17;
  o.external_signal = 1;
  o.decoder_code = "-2345";
  o.authorisation = 1;
  o.clear_tone = "E";
  o.collective_tone = "-";
  o.group_call_mode = 3;
  o.call_signal = 0;
  o.status_upper = 99;
  o.status_lower = 10;
  o.preselect_status = 7;
  o.cold_start_channel = 55;
  data.group_call_tone = "L";
  data.special_tones = {300, 3000, 1750, 1000, 2500};
  encode_device_options(data);
  auto out = decoded();
  EXPECT_EQ(out.options, o);
  EXPECT_EQ(out.group_call_tone, "L");
  EXPECT_EQ(out.special_tones, (SpecialTones{300, 2997, 1750, 1000, 2500}));
}

// Each option in the byte the image layout gives it, in both directions: the
// offsets and bytes here are the layout's own, not the table the code reads,
// so an offset wrong in that table fails here even though it round-trips.
TEST_F(DeviceOptionsCodec, EveryOptionLiesInItsOwnBytes) {
  DeviceOptions& o = data.options;
  o.tx_time_limit = 201, o.atris_mode = 1, o.tx_lead_time = 1230, o.first_tone_a = 450, o.first_tone_b = 560;
  o.encoder_a_plus_b = 1, o.pause_a_b = 670, o.display_mode = 1, o.band = 3, o.emergency_mode = 2;
  o.emergency_tone = "7", o.encoder_a = "12345", o.encoder_b = "6789A", o.ack_mode = 1, o.id_repeat = 44;
  o.ack_code = "BCDE0", o.id_code = "HIJKL", o.squelch_open_time = 33, o.external_signal = 1;
  o.decoder_code = "-V123", o.authorisation = 1, o.clear_tone = "E", o.collective_tone = "D";
  o.group_call_mode = 3, o.call_signal = 0, o.status_upper = 42, o.status_lower = 17, o.preselect_status = 9;
  o.cold_start_channel = 55;
  data.group_call_tone = "4";
  data.special_tones = {1750, 3000, 300, 1000, 2135};
  struct Byte {
    std::size_t at;
    int value;
  };
  const Byte expected[] = {
      {774, 4},     {775, 1},     {776, 1},     {777, 0x17},  {778, 0x42},  {779, 0x09},  {780, 0x55},  {781, 201},
      {782, 33},    {783, 123},   {784, 44},    {785, 18},    {786, 19},    {787, 20},    {788, 21},    {789, 22},
      {790, 1},     {791, 2},     {792, 3},     {793, 4},     {794, 5},     {795, 6},     {796, 7},     {797, 8},
      {798, 9},     {799, 10},    {800, 13},    {801, 29},    {802, 31},    {803, 1},     {804, 2},     {805, 3},
      {806, 0x85},  {807, 1},     {808, 1},     {809, 14},    {810, 2},     {811, 11},    {812, 12},    {813, 13},
      {814, 14},    {815, 0},     {816, 2},     {817, 7},     {818, 4},     {1907, 0x05}, {1908, 0x94}, {1909, 0x03},
      {1910, 0x42}, {1911, 0x20}, {1912, 0x8C}, {1913, 0x09}, {1914, 0xC4}, {1915, 0x04}, {1916, 0x92}, {2076, 67},
      {2077, 1},    {2401, 45},   {2402, 56},
  };
  encode_device_options(data);
  WorkingImage image;
  image.fill(0x77);
  for (const Byte& b : expected) {
    EXPECT_EQ(byte(b.at), b.value) << b.at;
    image[b.at] = static_cast<std::uint8_t>(b.value);
  }
  // Nothing else of the image is touched.
  for (std::size_t i = 0; i < kWorkingImageSize; ++i) {
    if (std::none_of(std::begin(expected), std::end(expected), [&](const Byte& b) { return b.at == i; })) {
      EXPECT_EQ(byte(i), 0x77) << i;
    }
  }

  // The same bytes, laid by hand, decode to the same options.
  WorkingData out;
  out.image = image;
  decode_device_options(out, feedback);
  EXPECT_EQ(out.options, o);
  EXPECT_EQ(out.group_call_tone, "4");
  EXPECT_EQ(out.special_tones, (SpecialTones{1750, 2997, 300, 1000, 2136}));
}

TEST(BandCode, BothNumberings) {
  const int codes[] = {2, 0, 1, 4, 3};
  for (int band = 0; band < 5; ++band) {
    EXPECT_EQ(band_code_of(band), codes[band]);
    EXPECT_EQ(band_of_code(static_cast<std::uint8_t>(codes[band])), band);
  }
  EXPECT_EQ(band_code_of(5), std::nullopt);
  EXPECT_EQ(band_code_of(-1), std::nullopt);
  EXPECT_EQ(band_of_code(5), std::nullopt);
}

}  // namespace
}  // namespace vsk
