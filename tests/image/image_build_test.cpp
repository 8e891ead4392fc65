// The working image built from the working variables and back: templates per
// tone system, the checksum, date bytes, resets and the data search path.
#include "image/image_build.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "image/identification_codec.h"
#include "model/channel_ops.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "support/feedback_log.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

constexpr const char* kToday = "21.11.26";
constexpr const char* kWaitText = " Ogenblik geduld, data wordt in EPROM-formaat omgezet.    ";

// Templates of a recognisable pattern per tone system in a scratch folder on
// the data search path.
class ImageBuild : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  WorkingData data;
  DataFolders folders{{}, {dir.path()}};
  test::FeedbackLog feedback;

  void SetUp() override {
    for (int ts = 0; ts < 4; ++ts) test::write_bytes(dir / std::string(template_file_name(ts)), pattern(ts));
    reset_parameters(data, kToday);
    switch_to_band(data.bands, 1, 0, feedback);
    feedback.calls.clear();
  }
  static std::string pattern(int ts) {
    std::string t(kEpromSize, '\0');
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(ts) * 71) & 0xFF);
    return t;
  }
  ConversionResult convert() { return convert_to_eprom_format(data, folders, feedback); }
  int byte(std::size_t at) const { return data.image[at]; }
  WorkingData decoded() {
    WorkingData out;
    out.image = data.image;
    decode_image(out, feedback);
    return out;
  }
};

TEST_F(ImageBuild, ConversionLaysTheParametersIntoTheTemplate) {
  data.options.tone_system = 2;
  data.identification.software_version = 2;
  data.identification.prom_number = 513;
  data.options.band = 1;
  data.channels[0] = {0, 14601250, 14601250, 0, 0, 1};
  ASSERT_TRUE(convert().complete());
  EXPECT_EQ(data.image_current, 1);
  EXPECT_EQ(feedback.calls, (std::vector<std::string>{std::string("message:") + kWaitText, "remove"}));
  const std::string t = pattern(2);
  for (std::size_t i : {0u, 767u, 1024u, 1906u, 1917u, 2075u, 2078u, 2400u, 2403u, 3291u, 3295u, 4095u})
    EXPECT_EQ(byte(i), static_cast<std::uint8_t>(t[i])) << i;
  EXPECT_EQ(byte(768), 0x82);
  EXPECT_EQ(byte(769), 0x02);
  EXPECT_EQ(byte(770), 0x01);
  const std::array<std::uint8_t, 10> block = {0x00, 0x64, 0x89, 0x49, 0x01, 0xD4, 0xFE, 0x3B, 0x03, 0xC3};
  EXPECT_TRUE(std::equal(block.begin(), block.end(), &data.image[823]));
  EXPECT_EQ(byte(774), 0);  // band 1 is code 0
  EXPECT_EQ(byte(833), 0xFF);
  EXPECT_EQ(byte(1023), 0xFF);
  auto out = decoded();
  EXPECT_EQ(out.identification.software_version, 2);
  EXPECT_EQ(out.options.tone_system, 2);
  EXPECT_EQ(out.identification.prom_number, 513);
  EXPECT_EQ(out.channels[0], data.channels[0]);
}

TEST_F(ImageBuild, DateBytesCarryTheSpacingBits) {
  struct Case {
    const char* date;
    int spacing;
    std::array<int, 3> bytes;
  };
  const Case cases[] = {
      {"05.09.98", 0, {0x05, 0x4A, 0x98}}, {"05.09.98", 1, {0x05, 0x8A, 0x98}},
      {"05.09.98", 2, {0x05, 0xCA, 0x98}}, {"21.11.26", 0, {0x21, 0x52, 0x26}},
      {"21.11.26", 2, {0x21, 0xD2, 0x26}}, {"01.00.00", 1, {0x01, 0x81, 0x00}},
      {"31.10.49", 1, {0x31, 0x91, 0x49}},
  };
  for (const auto& c : cases) {
    data.identification.prom_date = c.date;
    data.options.channel_spacing = static_cast<std::int16_t>(c.spacing);
    ASSERT_TRUE(convert().complete());
    EXPECT_EQ((std::array<int, 3>{byte(771), byte(772), byte(773)}), c.bytes) << c.date << " " << c.spacing;
    auto out = decoded();
    EXPECT_EQ(out.identification.prom_date, c.date);
    EXPECT_EQ(out.options.channel_spacing, c.spacing);
  }
}

TEST_F(ImageBuild, ChecksumHoldsForEveryHardwareOption) {
  const std::array<std::array<int, 2>, 7> companions = {
      {{0xC0, 0x00}, {0xC0, 0x00}, {0xC0, 0x00}, {0xC0, 0x00}, {0x40, 0x80}, {0x40, 0x80}, {0x40, 0x80}}};
  for (int option = 0; option <= 6; ++option) {
    data.admin.option_print = static_cast<std::int16_t>(option);
    ASSERT_TRUE(convert().complete());
    const int stored = byte(819) << 8 | byte(820);
    const int complement = byte(821) << 8 | byte(822);
    EXPECT_EQ(eprom_sum(data.image), stored) << option;
    EXPECT_EQ(stored + complement, 0xFFFF) << option;
    EXPECT_EQ(data.identification.checksum, stored);
    EXPECT_EQ(data.identification.checksum_complement, complement);
    EXPECT_EQ(byte(3292), option);
    EXPECT_EQ(byte(4214), option);
    EXPECT_EQ(byte(3293), companions[option][0]) << option;
    EXPECT_EQ(byte(3294), companions[option][1]) << option;
  }
}

TEST_F(ImageBuild, ChecksumIgnoresWhatTheTemplateHeldThere) {
  ASSERT_TRUE(convert().complete());
  const auto first = data.identification.checksum;
  std::string t = pattern(0);
  t[819] = '\x12';
  t[820] = '\x34';
  t[821] = '\x56';
  t[822] = '\x78';
  test::write_bytes(dir / "hmobz1.nvr", t);
  ASSERT_TRUE(convert().complete());
  EXPECT_EQ(data.identification.checksum, first);
}

TEST_F(ImageBuild, MissingTemplateIsReportedAndTheConversionGoesOn) {
  ASSERT_TRUE(convert().complete());
  const auto before = data.image;
  data.options.tone_system = 3;  // mobz1.nvr
  std::filesystem::remove(dir / "mobz1.nvr");
  feedback.calls.clear();
  const ConversionResult result = convert();
  EXPECT_TRUE(result.converted());
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.template_load.reason, Reason::template_missing);
  EXPECT_EQ(result.template_load.path, "mobz1.nvr");
  EXPECT_EQ(result.template_load.detail, "the current directory, " + dir.path().string());
  EXPECT_EQ(feedback.calls, (std::vector<std::string>{std::string("message:") + kWaitText, "remove"}));
  // The previous image's firmware stays; only parameters change.
  EXPECT_EQ(byte(0), before[0]);
  EXPECT_EQ(byte(768) >> 6, 3);
  EXPECT_EQ(data.image_current, 1);
}

TEST_F(ImageBuild, ShortTemplateIsRefusedWholly) {
  test::write_bytes(dir / "hmobz1.nvr", pattern(0).substr(0, 4000));
  data.image.fill(0x33);
  const ConversionResult result = convert();
  EXPECT_TRUE(result.converted());
  EXPECT_EQ(result.template_load.reason, Reason::too_short);
  EXPECT_EQ(result.template_load.path, dir / "hmobz1.nvr");
  EXPECT_EQ(byte(0), 0x33);
  EXPECT_EQ(byte(4095), 0x33);
}

TEST_F(ImageBuild, UnstorableFrequencyAbandonsTheConversion) {
  data.options.band = 0;
  data.channels[0] = {1, 7800000, 7800000, 0, 0, 1};
  ASSERT_TRUE(convert().complete());
  data.channels[1] = {2, 6868750, 6868750, 0, 0, 1};
  const auto image_before = data.image;
  const auto channels_before = data.channels;
  const auto ident_before = data.identification;
  feedback.calls.clear();
  data.options.tx_time_limit = 99;  // would change byte 781

  const ConversionResult result = convert();
  EXPECT_FALSE(result.converted());
  EXPECT_EQ(result.channels.reason, Reason::no_divider);
  EXPECT_EQ(result.channels.entry, 1);
  EXPECT_EQ(result.channels.where, "channels[1].rx_frequency");
  EXPECT_EQ(result.channels.detail, "68.68750 MHz");
  EXPECT_EQ(data.image_current, 0);
  EXPECT_EQ(data.image, image_before);
  EXPECT_EQ(data.channels, channels_before);
  EXPECT_EQ(data.identification, ident_before);
  EXPECT_EQ(feedback.calls, (std::vector<std::string>{std::string("message:") + kWaitText, "remove"}));
}

TEST_F(ImageBuild, AdminTailStoresTheMonthFromOne) {
  struct Case {
    const char* text;
    const char* stored;
  };
  for (auto c : {Case{"05.09.98", "05.0:.98"}, Case{"05.10.98", "05.11.98"}, Case{"01.00.01", "01.01.01"}}) {
    data.admin.admin_date = c.text;
    ASSERT_TRUE(convert().complete());
    EXPECT_EQ(std::string(&data.image[4265], &data.image[4273]), c.stored);
    EXPECT_EQ(decoded().admin.admin_date, c.text);
  }
}

TEST_F(ImageBuild, WholeParameterSetsRoundTrip) {
  auto set_a = [](WorkingData& d) {
    d.options.band = 3;
    d.options.tone_system = 1;
    d.options.channel_spacing = 2;
    d.options.ack_mode = 1;
    d.group_call_tone = "G";
    d.special_tones = {300, 2000, 1250, 1000, 500};
    d.identification = {"29.01.88", 65535, 63, 0, 0};
    d.admin.customer = d.admin.customer.replace(0, 9, "Stadtwerk");
    d.admin.remarks[9] = d.admin.remarks[9].replace(0, 3, "end");
    d.admin.device_count = 999;
    d.admin.receiver_option = 1;
    d.admin.option_print = 5;
    d.admin.admin_date = "31.11.99";
    d.channels[0] = {7, 43000000, 43760000, 1, 37, 0};
    d.channels[1] = {12, 40001250, 40001250, 20, 0, 1};
    d.channels[2] = {99, 44399000, 41000000, 0, 3, 1};
  };
  auto set_b = [](WorkingData& d) {
    d.options.band = 2;
    d.options.tone_system = 3;
    d.options.decoder_code = "-1234";
    d.group_call_tone = "5";
    d.admin.option_print = 6;
    for (std::int16_t i = 0; i < 20; ++i)
      d.channels[static_cast<std::size_t>(i)] = {i, 15800000 + i * 2500, 17400000 - i * 2000, i, static_cast<std::int16_t>(37 - i), 1};
  };
  for (auto set : {std::function<void(WorkingData&)>(set_a), std::function<void(WorkingData&)>(set_b)}) {
    reset_parameters(data, kToday);
    set(data);
    ASSERT_TRUE(convert().complete());
    auto out = decoded();
    EXPECT_EQ(out.options, data.options);
    EXPECT_EQ(out.group_call_tone, data.group_call_tone);
    EXPECT_EQ(out.identification, data.identification);
    EXPECT_EQ(out.admin, data.admin);
    EXPECT_EQ(out.channels, data.channels);
    EXPECT_EQ(out.bands.current, data.options.band + 1);
  }
}

TEST_F(ImageBuild, OptionPrintFallsBackToTheTailByte) {
  data.admin.option_print = 4;
  ASSERT_TRUE(convert().complete());
  data.image[3292] = 0xFF;
  EXPECT_EQ(decoded().admin.option_print, 4);
  data.image[3292] = 6;
  EXPECT_EQ(decoded().admin.option_print, 6);
}

TEST_F(ImageBuild, ResetAdminDataAfterAnEpromRead) {
  struct Case {
    int tone_system;
    const char* decoder;
    int receiver;
  };
  const Case cases[] = {{0, "12345", 0}, {1, "12345", 0}, {2, "12345", 1}, {3, "12345", 1}, {2, "-2345", 2}};
  for (auto c : cases) {
    data.admin.customer = std::string(50, 'x');
    data.admin.device_count = 3;
    data.admin.option_print = 5;
    data.options.tone_system = static_cast<std::int16_t>(c.tone_system);
    data.options.decoder_code = c.decoder;
    reset_admin_data(data, kToday);
    AdminData expected;
    expected.admin_date = "21.11.26";
    expected.option_print = 5;
    expected.receiver_option = static_cast<std::int16_t>(c.receiver);
    EXPECT_EQ(data.admin, expected) << c.tone_system << c.decoder;
  }
}

TEST_F(ImageBuild, ResetParametersSetsEveryDefault) {
  data.options.band = 4;
  data.channels[3].number = 5;
  data.eprom_type.name = "2764 ";
  data.image_current = 1;
  data.special_tones[0] = 400;
  reset_parameters(data, kToday);
  EXPECT_EQ(data.options, DeviceOptions{});
  EXPECT_EQ(data.special_tones, kDefaultSpecialTones);
  EXPECT_EQ(data.identification.prom_date, "21.11.26");
  EXPECT_EQ(data.identification.software_version, 2);
  EXPECT_EQ(data.identification.checksum, 0xFFFF);
  EXPECT_EQ(data.admin.admin_date, "21.11.26");
  EXPECT_EQ(data.channels, ChannelTable{});
  EXPECT_EQ(data.eprom_type, EpromTypeState{});
  EXPECT_EQ(data.image_current, 0);
}

TEST_F(ImageBuild, IdentificationDecodeOfAnyBytesStaysDefined) {
  for (int v : {0x00, 0xFF, 0xAB, 0x3F}) {
    data.image.fill(static_cast<std::uint8_t>(v));
    auto out = decoded();
    EXPECT_EQ(out.identification.prom_date.size(), 8u);
  }
  data.image[771] = 0xAB;
  data.image[772] = 0x00;
  auto out = decoded();
  EXPECT_EQ(out.identification.prom_date.substr(0, 5), ":;.0/");
}

class DataSearch : public ::testing::Test {
 protected:
  test::ScratchDir cwd, installed;
  std::filesystem::path old_cwd = std::filesystem::current_path();
  DataFolders folders;
  void SetUp() override {
    std::filesystem::current_path(cwd.path());
    folders.installed = {cwd.path() / "none", installed.path()};
  }
  void TearDown() override { std::filesystem::current_path(old_cwd); }
};

TEST_F(DataSearch, CurrentDirectoryFirstThenTheSearchPath) {
  EXPECT_EQ(find_data_file("hdata4.nvr", folders), std::nullopt);
  test::write_bytes(installed / "hdata4.nvr", "x");
  EXPECT_EQ(find_data_file("hdata4.nvr", folders), installed / "hdata4.nvr");
  test::write_bytes(cwd / "hdata4.nvr", "y");
  EXPECT_EQ(find_data_file("hdata4.nvr", folders), std::filesystem::path("hdata4.nvr"));
  std::filesystem::create_directory(cwd / "hmobc.nvr");  // a folder is no data file
  EXPECT_EQ(find_data_file("hmobc.nvr", folders), std::nullopt);
  EXPECT_EQ(find_data_file("", folders), std::nullopt);
  // A folder the user named comes before the current directory.
  std::filesystem::create_directory(cwd / "mine");
  folders.first = {cwd.path() / "mine"};
  EXPECT_EQ(find_data_file("hdata4.nvr", folders), std::filesystem::path("hdata4.nvr"));
  test::write_bytes(cwd / "mine" / "hdata4.nvr", "z");
  EXPECT_EQ(find_data_file("hdata4.nvr", folders), cwd.path() / "mine" / "hdata4.nvr");
}

TEST(TemplateName, PerToneSystem) {
  EXPECT_EQ(template_file_name(0), "hmobz1.nvr");
  EXPECT_EQ(template_file_name(1), "hmobz2.nvr");
  EXPECT_EQ(template_file_name(2), "hmobc.nvr");
  EXPECT_EQ(template_file_name(3), "mobz1.nvr");
  EXPECT_EQ(template_file_name(4), "");
}

}  // namespace
}  // namespace vsk
