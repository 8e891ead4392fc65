// The shipped data files: what the generator makes, demo folders of copies,
// the templates' defaults and band data files on their own band.
#include "data/stand_in_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "formats/data_file.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/band_table.h"
#include "model/working_data.h"
#include "support/feedback_log.h"
#include "support/fs_faults.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

using test::source_data;

template <typename Bytes>
std::string as_string(const Bytes& b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST(StandInData, ShippedFilesAreWhatTheGeneratorMakes) {
  for (const auto& folder : {source_data(), source_data() / "demo"}) {
    for (int ts = 0; ts < 4; ++ts) {
      const auto name = std::string(template_file_name(ts));
      EXPECT_EQ(test::read_bytes(folder / name), as_string(stand_in_template(ts))) << folder / name;
    }
    for (int band = 0; band < kBandCount; ++band) {
      const auto name = std::string(kBandDataFiles[static_cast<std::size_t>(band)]);
      EXPECT_EQ(test::read_bytes(folder / name), as_string(band_data_file(band))) << folder / name;
    }
  }
}

// A copied demo folder (cp -r, a file manager) must start: no links, and the
// files the demo folders share with the data folder are the same bytes
// (setup.vsk and vaskor.conf are their own).
TEST(ShippedData, DemoFoldersHoldCopiesNotLinks) {
  int shared = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(source_data())) {
    EXPECT_FALSE(e.is_symlink()) << e.path();
    if (e.path().parent_path() == source_data() || !e.is_regular_file()) continue;
    const auto name = e.path().filename();
    if (name == "vaskor.conf" || name == "setup.vsk" || !std::filesystem::exists(source_data() / name)) continue;
    EXPECT_EQ(test::read_bytes(e.path()), test::read_bytes(source_data() / name)) << e.path();
    ++shared;
  }
  EXPECT_GT(shared, 0);
}

TEST(StandInData, TemplatesHoldTheDefaultsTheSystemExpects) {
  for (int ts = 0; ts < 4; ++ts) {
    const auto t = stand_in_template(ts);
    EXPECT_EQ((std::array<int, 4>{t[819], t[820], t[821], t[822]}), (std::array<int, 4>{0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ((std::array<int, 3>{t[3292], t[3293], t[3294]}), (std::array<int, 3>{0x00, 0xC0, 0x00}));
    EXPECT_EQ(t[768] >> 6, ts);
    EXPECT_TRUE(std::all_of(&t[823], &t[1024], [](auto b) { return b == 0xFF; }));
    const std::string banner = "STAND-IN FIRMWARE TEMPLATE " + std::string(template_file_name(ts));
    EXPECT_EQ(as_string(t).substr(0, banner.size()), banner);
    for (int other = 0; other < ts; ++other) EXPECT_NE(as_string(t), as_string(stand_in_template(other)));
  }
}

TEST(StandInData, BandDataFilesLoadInBothProgramsOnTheirOwnBand) {
  test::ScratchDir dir;
  for (int band = 0; band < kBandCount; ++band) {
    const auto file = dir / "band.dat";
    test::write_bytes(file, as_string(band_data_file(band)));
    DataRecord record;
    EXPECT_TRUE(load_data_file(file, record).ok()) << band;

    WorkingData data;
    test::FeedbackLog feedback;
    ASSERT_TRUE(read_data_file(file, data).ok());
    decode_image(data, feedback);
    EXPECT_EQ(data.options.band, band);
    EXPECT_EQ(data.bands.current, band + 1);
    const std::int32_t f = kStandardBandTable[static_cast<std::size_t>(band)].default_frequency;
    EXPECT_EQ(data.channels[0], (ChannelEntry{1, f, f, 0, 0, 1})) << band;
    EXPECT_EQ(data.channels[1], ChannelEntry{});
    EXPECT_EQ(data.identification.prom_date, kStandInDate);

    // Saved again after loading, it is still accepted by the converter.
    ASSERT_TRUE(write_data_file(dir / "again.dat", data).ok());
    EXPECT_TRUE(load_data_file(dir / "again.dat", record).ok()) << band;
  }
}

}  // namespace
}  // namespace vsk
