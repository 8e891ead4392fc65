// Fleets whose table names a channel plan per radio (channels_file), in our
// layout or CHIRP's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/fleet.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Writes channel plans as CSV into a temporary folder and has build_fleet apply them to the rows
// that name them. Each image built that way must equal the one made from equivalent JSON by
// reading, converting and copying, so the JSON route is the yardstick for the plan reader. The
// fixture's base set is prepared once per test and passed to build_fleet along with the data
// folders and the plan folder. The refusal cases check two places at once: the cell of the fleet
// table and the line inside the plan.
constexpr const char* kToday = "21.11.26";

const std::string kBase = R"({"band": 1, "channel_spacing": 0, "identification": {"prom_number": 1,
  "prom_date": "05.10.98"},
  "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1, "tx_power": 0}]})";

const std::string kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment,"
    "URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

class FleetPlan : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so pattern must be a writable string and holds the real
  // folder name only after the call.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-fleet-plan-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    folders_.first = {test::source_data()};
    folders_.installed.clear();
    // The reset comes first because reading JSON changes only the keys it holds; the rest must
    // already have values.
    reset_parameters(base_, kToday);
    ASSERT_TRUE(read_param_json(kBase, base_).ok());
  }
  // This also runs when SetUp failed; dir_ is then still empty and nothing is removed.
  void TearDown() override { fs::remove_all(dir_); }

  // A name may hold a folder, such as plans/chirp.csv, so its parent is made first. The stream is
  // a temporary: it is closed at the end of the statement, before a build reads the file.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // The image vsk build makes of the base with these values.
  EpromImage built(const std::string& json_overrides) {
    WorkingData d;
    reset_parameters(d, kToday);
    // EXPECT is used because an ASSERT macro cannot return from a function that yields a value.
    EXPECT_TRUE(read_param_json(kBase, d).ok());
    const Outcome read = read_param_json(json_overrides, d);
    EXPECT_TRUE(read.ok()) << read.where << ": " << read.detail;
    EXPECT_TRUE(convert_parameter_set(d, folders_).ok());
    EpromImage image{};
    // The working image is converted whole, but only its first kEpromSize bytes belong to the
    // EPROM.
    std::copy(d.image.begin(), d.image.begin() + kEpromSize, image.begin());
    return image;
  }

  fs::path dir_;
  DataFolders folders_;
  WorkingData base_;
};

TEST_F(FleetPlan, EachRadioGetsTheChannelsOfItsPlan) {
  // Row 1 transmits at 146.6125 - 0.6 = 146.0125 MHz, and Tone takes 67.0 from rToneFreq as
  // transmit tone 1. Row 3 has no duplex, so its offset is ignored, and TSQL uses cToneFreq 79.7,
  // tone 5, both ways.
  write("plans/chirp.csv", kChirpHeader +
                               "1,Dach,146.612500,-,0.600000,Tone,67.0,88.5,023,NN,NFM,5.00,,,,,,\r\n"
                               "3,,150.000000,,0.600000,TSQL,88.5,79.7,023,NN,NFM,5.00,,,,,,\r\n");
  // With semicolons between cells, commas can be decimal signs. The empty RX cell takes the TX
  // frequency, "-" means no tone, and 85,5 becomes tone 7.
  write("ours.csv", "number;TX MHz;RX MHz;TSQ encoder;TSQ decoder\r\n9;146,1;;-;85,5\r\n");
  // Duplex + gives 430.025 + 9.4 = 439.425 MHz for transmission.
  write("seventy.csv", "Location,Frequency,Duplex,Offset\r\n2,430.025000,+,9.400000\r\n");
  // R3's empty cell keeps the base's channels, and the blanks around R4's plan name are dropped.
  // R5 sets band 3 because its plan is checked against the row's band, not the base's.
  const FleetBuild fleet = build_fleet(base_,
                                       "name,channels_file,band,identification.prom_number\r\n"
                                       "R1,plans/chirp.csv,1,11\r\n"
                                       "R2,ours.csv,1,12\r\n"
                                       "R3,,1,13\r\n"
                                       "R4, plans/chirp.csv ,1,14\r\n"
                                       "R5,seventy.csv,3,15\r\n",
                                       folders_, kDefaultNameColumn, dir_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().where << ": " << fleet.refused.front().detail;
  ASSERT_EQ(fleet.radios.size(), 5u);
  // Channel 3 keeps the base's power 0: the older layout has no Power.
  const std::string chirp_channels =
      R"("channels": [{"number": 1, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1},
         {"number": 3, "tx_frequency": "150.00000", "rx_frequency": "150.00000", "tx_tone": 5, "rx_tone": 5,
          "tx_power": 0}])";
  const std::string expected[] = {
      R"({"identification": {"prom_number": 11}, )" + chirp_channels + "}",
      R"({"identification": {"prom_number": 12}, "channels": [{"number": 9, "tx_frequency": "146.10000",
          "rx_frequency": "146.10000", "rx_tone": 7}]})",
      R"({"identification": {"prom_number": 13}})",
      R"({"identification": {"prom_number": 14}, )" + chirp_channels + "}",
      R"({"band": 3, "identification": {"prom_number": 15}, "channels": [{"number": 2,
          "tx_frequency": "439.42500", "rx_frequency": "430.02500"}]})",
  };
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(fleet.radios[i].name);
    EXPECT_EQ(fleet.image(fleet.radios[i]), built(expected[i]));
  }
  // Once for the plan that two radios name; none for the plans whose every column is read.
  EXPECT_EQ(fleet.notices,
            std::vector<std::string>{"plans/chirp.csv: the columns Name, TStep, Skip and Comment are not read"});
}

TEST_F(FleetPlan, ARefusedPlanIsNamedAtItsRadiosCell) {
  write("bad.csv", kChirpHeader + "1,,146.612500,off,0.600000,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n");
  write("two-meters.csv", "Location,Frequency\r\n1,146.000000\r\n");
  struct Case {
    const char* what;
    std::string table;
    std::string where;
    std::string why;
  };
  // Columns count from 1 in the table and in the plan. The last case is refused at the header, so
  // the faulty row in bad.csv is not what gets reported.
  const Case cases[] = {
      {"a refused row", "name,channels_file\r\nR1,bad.csv\r\n", "line 2, column 2 (channels_file)",
       "bad.csv: line 2, column 4 (Duplex): Duplex off is receive only"},
      {"a plan outside the row's band", "name,band,channels_file\r\nR1,4,two-meters.csv\r\n",
       "line 2, column 3 (channels_file)", "two-meters.csv: line 2, column 2 (Frequency): 146.00000 MHz lies outside"},
      {"no such plan", "name,channels_file\r\nR1,missing.csv\r\n", "line 2, column 2 (channels_file)",
       "missing.csv: cannot be opened"},
      {"a folder for a plan", "name,channels_file\r\nR1,.\r\n", "line 2, column 2 (channels_file)", "cannot be opened"},
      {"channels set beside a plan", "name,channels_file,channels[0].rx_frequency\r\nR1,bad.csv,146.0\r\n",
       "line 1, column 2", "channels_file replaces the whole channel table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FleetBuild fleet = build_fleet(base_, c.table, folders_, kDefaultNameColumn, dir_);
    ASSERT_FALSE(fleet.ok());
    EXPECT_EQ(fleet.refused.front().where, c.where);
    EXPECT_THAT(fleet.refused.front().detail, HasSubstr(c.why));
    EXPECT_TRUE(fleet.radios.empty());
  }
  // Without a folder to find them in, plans are not read at all.
  const FleetBuild fleet = build_fleet(base_, "name,channels_file\r\nR1,two-meters.csv\r\n", folders_);
  ASSERT_FALSE(fleet.ok());
  EXPECT_EQ(fleet.refused.front().where, "line 2, column 2 (channels_file)");
  // The plan file exists in dir_, so this refusal comes from the omitted folder argument and not
  // from a missing file.
  EXPECT_EQ(fleet.refused.front().detail, "channel plans are not read here");
}

}  // namespace
}  // namespace vsk
