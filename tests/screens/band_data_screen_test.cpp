#include "screens/band_data_screen.h"

#include <gtest/gtest.h>

#include "image/image_build.h"
#include "kit/memory_terminal.h"
#include "model/feedback.h"
#include "screens/screen_fixture.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

struct BandDataScreen : ::testing::Test {
  testing::InTempFolder folder;
  MemoryTerminal term;
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
};

TEST_F(BandDataScreen, LoadsTheBandDataFileOfTheChosenBand) {
  shell.folders.installed = {test::source_data() / "demo"};
  // Every band's file names its own band; a screen that loaded another
  // band's file (or always the same one) leaves another band set.
  for (int band = 0; band < kBandCount; ++band) {
    reset_parameters(data, "21.11.26");
    data.options.band = static_cast<std::int16_t>(band);
    data.image_current = 1;
    load_band_data(shell);
    EXPECT_EQ(data.image_current, 0) << band;
    EXPECT_EQ(data.options.band, band);
    EXPECT_EQ(data.bands.current, band + 1);
    const auto& limits = kStandardBandTable[static_cast<std::size_t>(band)];
    ASSERT_NE(data.channels[0].number, kEmptyChannel) << band;
    EXPECT_GE(data.channels[0].tx_frequency, limits.lower_limit) << band;
    EXPECT_LE(data.channels[0].tx_frequency, limits.upper_limit) << band;
  }
}

TEST_F(BandDataScreen, WithoutTheFileNothingChanges) {
  shell.folders.installed = {};
  reset_parameters(data, "21.11.26");
  const auto before = data.image;
  load_band_data(shell);
  EXPECT_EQ(data.image, before);
  EXPECT_EQ(data.bands.current, 0);
}

}  // namespace
}  // namespace vsk
