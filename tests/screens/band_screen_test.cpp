// The band screen: the choice, then the band data file of the chosen band.
#include "screens/band_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "model/cp437.h"
#include "screens/channel_form_fixture.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

struct BandScreenTest : testing::ChannelFormTest {
  void SetUp() override {
    ChannelFormTest::SetUp();
    // The band data files in the current folder, where the program looks first.
    for (auto name : kBandDataFiles) fs::copy_file(test::source_data() / "demo" / name, folder.path() / name);
    data.options.band = 0;
    data.bands = BandTables{};
  }
  void run_screen() {
    band_screen(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  // The one channel every band data file holds, at its band's default.
  void expect_band_file_loaded(int band) {
    EXPECT_EQ(data.options.band, band);
    EXPECT_EQ(data.bands.current, band + 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
    EXPECT_EQ(data.channels[0].tx_frequency, kStandardBandTable[static_cast<std::size_t>(band)].default_frequency);
  }
};

TEST_F(BandScreenTest, EscapeLoadsThePreselectedBand) {
  data.image_current = 1;
  keys({keys::kEsc});
  run_screen();
  expect_band_file_loaded(0);
  EXPECT_EQ(data.image_current, 0);
  const auto& s = term.seen.front();
  EXPECT_EQ(testing::WatchedTerminal::column_of(s.rows[10], "Frequentie  :"), 11u);
  EXPECT_EQ(testing::WatchedTerminal::column_of(s.rows[10], "4m (68-88MHz)"), 30u);  // centred in 17 from column 28
  EXPECT_NE(s.rows[3].find("Frequentie  "), std::string::npos);
  EXPECT_NE(s.rows[16].find("Bereiks keuze met de toets SPACE  of  TAB"), std::string::npos);
  EXPECT_NE(s.rows[22].find("ESC = Stoppen invoer       RETURN = Stoppen invoer      F1 = Help functie"),
            std::string::npos);
  EXPECT_EQ(s.shape, CursorShape::hidden);
  EXPECT_FALSE(term.showing("Frequentie  :"));  // closed again
}

TEST_F(BandScreenTest, EveryBandLoadsItsOwnFile) {
  for (int band = 0; band < kBandCount; ++band) {
    data.options.band = 0;
    for (int i = 0; i < band; ++i) keys({keys::kSpace});
    keys({keys::kEnter});
    run_screen();
    expect_band_file_loaded(band);
  }
}

TEST_F(BandScreenTest, TwoMetreNamesItsLimitsInTheChannelPrompts) {
  keys({keys::kSpace, keys::kEnter});
  run_screen();
  expect_band_file_loaded(1);
  EXPECT_EQ(shell.prompts.row("tx_frequency").prompt, "TX Frequenx zwischen 146.00000 und 162.00000 MHz eingeben");
  EXPECT_EQ(shell.prompts.row("rx_frequency").range, "(14600000,16200000)");
}

TEST_F(BandScreenTest, TabStepsBackAndF1AsksForChapterTwo) {
  keys({keys::kTab, keys::kF1, keys::kEnter});
  run_screen();
  expect_band_file_loaded(4);
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(BandScreenTest, F1ShowsTheShippedText) {
  use_shipped_help();
  keys({keys::kF1, keys::kEsc, keys::kEsc});
  run_screen();
  EXPECT_TRUE(term.ever_showed("De band van het apparaat. De SPATIEBALK kiest de volgende band"));
}

TEST_F(BandScreenTest, TheStandardLimitsComeBack) {
  data.options.band = 3;
  switch_to_band(data.bands, 4, kBandExtensions[3], feedback);
  keys({keys::kEsc});
  run_screen();
  EXPECT_EQ(data.bands.working[3], kStandardBandTable[3]);
}

TEST_F(BandScreenTest, AMissingFileIsToldAndTheImageTakesOver) {
  // A parameter set of band 1 is loaded; the file of band 4 is missing.
  keys({keys::kSpace, keys::kEnter});
  run_screen();
  fs::remove(folder.path() / "hdata70o.nvr");
  shell.folders.installed = {};
  keys({keys::kTab, keys::kTab, keys::kEnter});  // 1 -> 0 -> 4
  keys({keys::kSpace});                                   // the message's key
  run_screen();
  EXPECT_TRUE(term.ever_showed("File kan niet geopend worden   !"));
  // Told over the band window, which closes afterwards.
  EXPECT_TRUE(term.ever_showed_together("File kan niet geopend worden", "Frequentie  :"));
  EXPECT_FALSE(term.showing("Frequentie  :"));
  // The image decoded again: its band and channels are back.
  expect_band_file_loaded(1);
}

struct BrokenFile {
  const char* name;
  std::size_t keep;  // bytes of the file left; 0: removed
  const char* message;
};

class BandScreenBroken : public BandScreenTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BandScreenBroken, AtStartUpTheTableStaysUsable) {
  const auto& c = GetParam();
  const fs::path file = folder.path() / "hdata4.nvr";
  if (c.keep == 0) {
    fs::remove(file);
  } else {
    fs::resize_file(file, c.keep);
  }
  shell.folders.installed = {};
  keys({keys::kEsc, keys::kSpace});
  run_screen();
  EXPECT_TRUE(term.ever_showed(c.message));
  // The image never held a parameter set: no channel of it is left over,
  // and the band is the one its band byte names.
  EXPECT_TRUE(numbers().empty());
  EXPECT_EQ(data.bands.current, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandScreenBroken,
                         ::testing::Values(BrokenFile{"Missing", 0, "File kan niet geopend worden   !"},
                                           BrokenFile{"Short", 500, "File ist unvollständig (zu kurz) !"},
                                           BrokenFile{"NoMagic", 10, "File entspricht nicht der aktuellen Version !"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vsk
