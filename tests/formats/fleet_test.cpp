// Fleet builds: a base set and a row per radio, checked as vsk build checks
// a set, written with a manifest.
#include "formats/fleet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "image/image_layout.h"
#include "model/working_data.h"
#include "support/fs_faults.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Builds fleets from a base set and small CSV tables and compares every accepted radio with a set
// made by hand from the base's JSON plus that row's values. Tables that must fail are checked for
// the place and wording of the refusal, and a single refused row leaves the fleet without radios.
// The last tests write fleets to disk, find radios again through the manifest, and make a write
// fail halfway to see that the earlier files survive. Every test gets its own temporary folder and
// a freshly reset base.
constexpr const char* kToday = "21.11.26";

const std::string kBase = R"({"band": 1, "tone_system": "zvei2", "id_code": "12345",
  "identification": {"prom_number": 1, "prom_date": "05.10.98"},
  "admin": {"customer": "Stadtwerke", "remarks": ["Fleet 2026", "", "Dach"]},
  "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1}]})";

class Fleet : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-fleet-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    folders_.first = {test::source_data()};
    // With the installed list empty, templates come from the test's source data and not from
    // whatever the machine has installed.
    folders_.installed.clear();
    // Resetting before reading gives each key absent from kBase a defined value; built() starts
    // the same way, so both sides agree on those keys.
    reset_parameters(base_, kToday);
    ASSERT_TRUE(read_param_json(kBase, base_).ok());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The set of one radio as vsk build makes it: the base's JSON with the
  // row's values put in by hand.
  WorkingData built(const std::string& json_overrides) {
    WorkingData d;
    reset_parameters(d, kToday);
    EXPECT_TRUE(read_param_json(kBase, d).ok());
    // The second reading lands on top of the first: keys it names replace the base's, the others
    // stay. Conversion has to wait until both are in, since it makes the image from the final
    // values.
    const Outcome read = read_param_json(json_overrides, d);
    EXPECT_TRUE(read.ok()) << read.where << ": " << read.detail;
    EXPECT_TRUE(convert_parameter_set(d, folders_).ok());
    // The whole set is returned, not just the EPROM part, because callers also turn its image into
    // data file bytes.
    return d;
  }

  fs::path dir_;
  DataFolders folders_;
  WorkingData base_;
};

TEST_F(Fleet, EachRowIsTheBaseWithItsValuesAsVskBuildMakesIt) {
  // Indexes count from 0, so admin.remarks[1] is the middle remark, and channels[0] is the first
  // listed channel, whose number is 3. The quotes keep the semicolon inside "Feuerwehr; Süd" from
  // ending the cell, and a frequency may use either a comma or a point.
  const std::string table =
      "name;identification.prom_number;id_code;admin.customer;admin.remarks[1];channels[0].rx_frequency\r\n"
      "R-4711;4711;47110;Feuerwehr Nord;Wagen 1;146,62500\r\n"
      "r-4712;4712;4711V;\"Feuerwehr; Süd\";;146.6125\r\n";
  const FleetBuild fleet = build_fleet(base_, table, folders_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().where << ": " << fleet.refused.front().detail;
  ASSERT_EQ(fleet.radios.size(), 2u);

  // The second radio needs no channels here, because its 146.6125 is the base's own receive
  // frequency. Its empty remark cell stands for an empty text.
  const std::string overrides[] = {
      R"({"identification": {"prom_number": 4711}, "id_code": "47110",
          "admin": {"customer": "Feuerwehr Nord", "remarks": ["Fleet 2026", "Wagen 1", "Dach"]},
          "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.62500", "tx_tone": 1}]})",
      R"({"identification": {"prom_number": 4712}, "id_code": "4711V",
          "admin": {"customer": "Feuerwehr; Süd", "remarks": ["Fleet 2026", "", "Dach"]}})",
  };
  const char* names[] = {"R-4711", "r-4712"};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    const FleetRadio& r = fleet.radios[i];
    const WorkingData expected = built(overrides[i]);
    const EpromImage image = fleet.image(r);
    EXPECT_EQ(r.name, names[i]);
    EXPECT_EQ(r.line, i + 2);
    EXPECT_EQ(r.prom_number, 4711 + static_cast<int>(i));
    // The comparison runs over the EPROM image's length only; the working image it is compared
    // with may go on beyond that.
    EXPECT_TRUE(std::equal(image.begin(), image.end(), expected.image.begin()));
    EXPECT_EQ(fleet.dat(r), data_file_bytes(expected.image));
    // The checksum is stored high byte first, so the first byte is shifted up by 8 bits before the
    // second is joined to it.
    EXPECT_EQ(r.checksum, expected.image[off::kChecksum] << 8 | expected.image[off::kChecksum + 1]);
    // The EPROM number in its two bytes, big-endian.
    EXPECT_EQ(image[off::kPromNumber], 4711 / 256);
    // 4711 is 18 * 256 + 103, so both radios share the high byte 18 and differ in the low byte,
    // 103 and 104.
    EXPECT_EQ(image[off::kPromNumber + 1], (4711 + i) % 256);
  }
}

// Several tables hold a good row before the bad one, which shows that one refusal is enough to
// drop the radios already accepted.
TEST_F(Fleet, ARefusedCellOrRowIsNamedAndNoRadioIsBuilt) {
  struct Case {
    const char* what;
    std::string table;
    std::string where;
    std::string why;
    bool whole = false;  // why is all the detail says
  };
  const Case cases[] = {
      {"no name column", "id_code\r\n12345\r\n", "line 1", "no column \"name\""},
      {"a key the set lacks", "name,admin.custmer\r\na,x\r\n", "line 1, column 2", "is no key of the parameter set"},
      {"an element beyond the array", "name,admin.remarks[10]\r\na,x\r\n", "line 1, column 2", "is no key"},
      {"a computed key", "name,identification.checksum\r\na,1\r\n", "line 1, column 2", "computed by the conversion"},
      {"a key of many values", "name,special_tones\r\na,1\r\n", "line 1, column 2", "such as special_tones[0]"},
      {"a key of many keys", "name,identification\r\na,1\r\n", "line 1, column 2",
       "such as identification.prom_date"},
      {"a key of a nested array", "name,admin\r\na,1\r\n", "line 1, column 2", "such as admin.customer"},
      {"an array of keys", "name,channels\r\na,1\r\n", "line 1, column 2", "such as channels[0].number"},
      {"an element of many keys", "name,channels[0]\r\na,1\r\n", "line 1, column 2", "such as channels[0].number"},
      {"a column twice", "name,id_code,id_code\r\n", "line 1, column 3", "a second column id_code"},
      {"a value the JSON reader refuses", "name,id_code\r\na,12345\r\nb,12X45\r\n", "line 3, column 2 (id_code)",
       "\"12X45\" holds 'X', which is no tone digit"},
      {"a value too short, between blanks", "name;id_code\r\na; 1234 \r\n", "line 2, column 2 (id_code)",
       "\"1234\" must be 5 tone digit(s)"},
      {"an empty value", "name;id_code\r\na; \r\n", "line 2, column 2 (id_code)", "empty: must be 5 tone digit(s)"},
      {"a number out of range", "name,identification.prom_number\r\na,65536\r\n",
       "line 2, column 2 (identification.prom_number)", "out of range 0..65535"},
      {"text for a number", "name,identification.prom_number\r\na,47a\r\n",
       "line 2, column 2 (identification.prom_number)", "\"47a\" is no whole number"},
      {"an empty number", "name,identification.prom_number\r\na,\r\n", "line 2, column 2 (identification.prom_number)",
       "a number belongs here"},
      {"a name twice without case", "name\r\nR1\r\nr1\r\n", "line 3, column 1 (name)",
       "the radio's of line 2 already"},
      {"a name with a folder", "name\r\n../r1\r\n", "line 2, column 1 (name)", "begins with '.'"},
      {"a name with a slash", "name\r\nfleet/r1\r\n", "line 2, column 1 (name)", "holds '/'"},
      {"a name with a letter beyond ASCII", "name\r\nJ\xC3\xB6rg\r\n", "line 2, column 1 (name)",
       "holds '\xC3\xB6': a radio's name may hold only the letters A to Z and a to z"},
      {"no name", "name,id_code\r\n,12345\r\n", "line 2, column 1 (name)", "no name"},
      {"a band that the channels leave", "name,band\r\na,70cm-400-440\r\n", "line 2",
       "channels[0].tx_frequency: outside the band limits 390.00000..454.00000 MHz"},
      {"a receive frequency that cannot be stored", "name,band,channels[0].tx_frequency,channels[0].rx_frequency\r\n"
       "a,4m-68-88,68.68750,68.68750\r\n", "line 2, column 4 (channels[0].rx_frequency)", "cannot be stored"},
      {"no radio", "name\r\n\r\n", "line 2", "no radio"},
      {"an image that vsk burn refuses", "name,identification.software_version\r\na,2\r\nb,0\r\n", "line 3",
       "not a whole radio image: byte 0x300 is 0x40, whose software version 0 is not 1 or 2"},
      {"a value the reader names itself", "name,tone_system,group_call_tone\r\na,zvei2-extended,G\r\n",
       "line 2, column 3 (group_call_tone)", "\"G\" has no code in tone system zvei2-extended", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FleetBuild fleet = build_fleet(base_, c.table, folders_);
    ASSERT_FALSE(fleet.ok());
    EXPECT_TRUE(fleet.radios.empty());
    // Only the first refusal is compared, as a table may give more than one.
    EXPECT_EQ(fleet.refused.front().where, c.where);
    EXPECT_THAT(fleet.refused.front().detail, HasSubstr(c.why));
    // The substring check would also pass with the key repeated in front of the message; the exact
    // comparison rules that out where the reader already names the value.
    if (c.whole) {
      EXPECT_EQ(fleet.refused.front().detail, c.why);
    }
  }
}

// A fleet may mix tone systems: each radio is built over its own template.
TEST_F(Fleet, EachRadioIsBuiltOverTheTemplateOfItsToneSystem) {
  // zvei1 comes first and again last, with other systems between, so a template that was altered
  // by an earlier radio, or left over from the row before, would show up in Z1b.
  const FleetBuild fleet = build_fleet(base_,
                                       "name;tone_system;id_code\r\n"
                                       "Z1;zvei1;11111\r\nC;ccir;22222\r\nZ2;zvei2;33333\r\n"
                                       "X;zvei2-extended;44444\r\nZ1b;zvei1;55555\r\n",
                                       folders_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().where << ": " << fleet.refused.front().detail;
  const char* overrides[] = {R"({"tone_system": "zvei1", "id_code": "11111"})",
                             R"({"tone_system": "ccir", "id_code": "22222"})",
                             R"({"tone_system": "zvei2", "id_code": "33333"})",
                             R"({"tone_system": "zvei2-extended", "id_code": "44444"})",
                             R"({"tone_system": "zvei1", "id_code": "55555"})"};
  // The sizes must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(fleet.radios.size(), std::size(overrides));
  for (std::size_t i = 0; i < std::size(overrides); ++i) {
    SCOPED_TRACE(overrides[i]);
    const WorkingData expected = built(overrides[i]);
    const EpromImage image = fleet.image(fleet.radios[i]);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), expected.image.begin()));
    EXPECT_EQ(fleet.dat(fleet.radios[i]), data_file_bytes(expected.image));
  }
}

// A row reads the keys it sets as vsk build reads the base's JSON with the
// row's values in it: a value of the base beside them that JSON cannot carry
// is read as JSON gives it, one that it refuses refuses the row.
TEST_F(Fleet, TheBaseBesideARowsValuesIsReadAsItsJson) {
  // A zero byte in a text, as a data file made from an image has one, is a
  // blank in JSON.
  base_.admin.client[5] = '\0';
  // The rows set only admin.customer, yet the client text beside it must pass through JSON too,
  // which is where the zero byte turns into a blank.
  FleetBuild fleet = build_fleet(base_, "name;admin.customer\r\nR1;Feuerwehr\r\nR2;Polizei\r\n", folders_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().where << ": " << fleet.refused.front().detail;
  for (const FleetRadio& r : fleet.radios) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(fleet.dat(r)[rec::kClient + 5], ' ');
    // The first letter of the customer shows that each row's own value arrived along with the
    // blank.
    EXPECT_EQ(fleet.dat(r)[rec::kCustomer], r.name == "R1" ? 'F' : 'P');
  }

  // A date that is none: refused with each row that reads it, taken where a
  // row sets its own.
  base_.admin.admin_date = "99.99.99";
  fleet = build_fleet(base_, "name;admin.customer\r\nR1;Feuerwehr\r\nR2;Polizei\r\n", folders_);
  // Both rows read the base's date, so each is refused separately and the second refusal can be
  // checked below.
  ASSERT_EQ(fleet.refused.size(), 2u);
  EXPECT_TRUE(fleet.radios.empty());
  // No cell is named because the row did not set the date; the key appears in the detail instead.
  EXPECT_EQ(fleet.refused[1].where, "line 3");
  EXPECT_EQ(fleet.refused[1].detail, "admin.admin_date: must be a date dd.mm.yy (month 01..12)");
  // The row brings its own date, so the base's 99.99.99 is replaced before it could be refused.
  fleet = build_fleet(base_, "name;admin.admin_date;admin.customer\r\nR1;05.10.26;Feuerwehr\r\n", folders_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().where << ": " << fleet.refused.front().detail;
  const WorkingData expected = built(R"({"admin": {"admin_date": "05.10.26", "customer": "Feuerwehr"}})");
  const DataRecord dat = fleet.dat(fleet.radios[0]), wanted = data_file_bytes(expected.image);
  // Eight bytes are the length of a date written dd.mm.yy.
  EXPECT_TRUE(std::equal(dat.begin() + rec::kAdminDate, dat.begin() + rec::kAdminDate + 8,
                         wanted.begin() + rec::kAdminDate));
}

TEST_F(Fleet, BlankLinesAboveTheHeaderAndBlanksAroundCellsAreNoPartOfTheTable) {
  const FleetBuild fleet =
      build_fleet(base_, "\r\n;\r\nname; id_code ;admin.customer\r\n R1 ; 47110 ; Feuerwehr \r\n", folders_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().where << ": " << fleet.refused.front().detail;
  ASSERT_EQ(fleet.radios.size(), 1u);
  EXPECT_EQ(fleet.radios[0].name, "R1");
  EXPECT_EQ(fleet.radios[0].line, 4u);
  const WorkingData expected = built(R"({"id_code": "47110", "admin": {"customer": "Feuerwehr"}})");
  // Equal bytes show that no blank from around a cell got into the stored texts.
  EXPECT_EQ(fleet.dat(fleet.radios[0]), data_file_bytes(expected.image));
}

// Found by fuzzing: a byte that is no UTF-8. A spreadsheet on Windows saves
// CSV in Windows-1252.
TEST_F(Fleet, ATableInTheWindowsCodePageIsReadAsSuch) {
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the "e" would become part of it. In Windows-1252 the three bytes are ü, ß and Ä.
  const FleetBuild fleet = build_fleet(base_, "name;admin.customer\r\nR1;M\xFCller Stra\xDF" "e \xC4rzte\r\n", folders_);
  ASSERT_TRUE(fleet.ok()) << fleet.refused.front().detail;
  // The same text in UTF-8 must give the same data file bytes, so the table's code page leaves no
  // trace in the result.
  WorkingData expected = built(R"({"admin": {"customer": "Müller Straße Ärzte"}})");
  EXPECT_EQ(fleet.dat(fleet.radios[0]), data_file_bytes(expected.image));
  // A byte Windows-1252 leaves undefined.
  const FleetBuild broken = build_fleet(base_, "name;admin.customer\r\nR1;M\x81ller\r\n", folders_);
  ASSERT_FALSE(broken.ok());
  EXPECT_THAT(broken.refused.front().detail, HasSubstr("neither UTF-8 nor Windows-1252"));
}

// The search list holds only the empty temporary folder, so the template for the base's zvei2
// cannot be found. The fault is common to all rows, yet it is reported once for each of them.
TEST_F(Fleet, AMissingTemplateRefusesEveryRow) {
  DataFolders none;
  none.first = {dir_};
  none.installed.clear();
  const FleetBuild fleet = build_fleet(base_, "name\r\na\r\nb\r\n", none);
  ASSERT_EQ(fleet.refused.size(), 2u);
  EXPECT_EQ(fleet.refused[1].where, "line 3");
  EXPECT_THAT(fleet.refused[1].detail, HasSubstr("hmobz2.nvr not found"));
}

// The last argument picks the column that names the radios, so no "name" column is needed. The
// column keeps its meaning as a key: 4712 becomes both the file name and the stored EPROM number.
TEST_F(Fleet, ANameColumnOfTheSetNamesTheFiles) {
  const FleetBuild fleet = build_fleet(base_, "identification.prom_number\r\n4711\r\n4712\r\n", folders_,
                                       "identification.prom_number");
  ASSERT_TRUE(fleet.ok());
  EXPECT_EQ(fleet.radios[1].bin_file(), "4712.bin");
  EXPECT_EQ(fleet.radios[1].prom_number, 4712);
}

TEST_F(Fleet, TheManifestListsEachRadioAndFindsItAgain) {
  const FleetBuild fleet = build_fleet(base_, "name,identification.prom_number\r\nR1,11\r\nR2,12\r\n", folders_);
  ASSERT_TRUE(fleet.ok());
  fs::create_directories(dir_ / "out");
  // An old manifest already in the folder must be replaced and not appended to; the StartsWith
  // check below would fail if "stale" were still there.
  std::ofstream(dir_ / "out" / "manifest.csv") << "stale";
  ASSERT_TRUE(write_fleet(dir_ / "out", fleet).ok());
  for (const FleetRadio& r : fleet.radios) {
    std::ifstream in(dir_ / "out" / r.bin_file(), std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the string takes the whole file, and
    // binary mode keeps the bytes unchanged.
    const std::string bin{std::istreambuf_iterator<char>(in), {}};
    const EpromImage image = fleet.image(r);
    EXPECT_EQ(bin, std::string(image.begin(), image.end()));
    EXPECT_EQ(fs::file_size(dir_ / "out" / r.dat_file()), kDataFileSize);
  }
  char line[64];
  // The checksum is padded to four hex digits. The line takes 28 characters and its terminating
  // zero, well within the buffer.
  std::snprintf(line, sizeof line, "R2,R2.dat,R2.bin,12,0x%04X\r\n", fleet.radios[1].checksum);
  std::ifstream in(dir_ / "out" / "manifest.csv", std::ios::binary);
  const std::string manifest{std::istreambuf_iterator<char>(in), {}};
  EXPECT_THAT(manifest, ::testing::StartsWith("name,dat,bin,prom_number,checksum\r\nR1,R1.dat,R1.bin,11,0x"));
  EXPECT_THAT(manifest, ::testing::EndsWith(line));

  ManifestEntry e;
  // "r2" finds R2: the lookup ignores case, which is unambiguous because a table with two names
  // differing only in case is refused.
  ASSERT_TRUE(find_fleet_radio(dir_ / "out", "r2", e).ok());
  EXPECT_EQ(e.bin, "R2.bin");
  EXPECT_EQ(e.prom_number, 12);
  EXPECT_EQ(e.checksum, fleet.radios[1].checksum);
  const Outcome missing = find_fleet_radio(dir_ / "out", "R3", e);
  // For an unknown radio the outcome points at the manifest that was searched.
  EXPECT_EQ(missing.path, dir_ / "out" / "manifest.csv");
  EXPECT_THAT(missing.detail, HasSubstr("no radio R3 in the fleet"));
  // The fleet was written to the out folder, so dir_ itself has no manifest at this point.
  EXPECT_EQ(find_fleet_radio(dir_, "R1", e).reason, Reason::cannot_open);

  // A manifest pointing out of its folder is refused.
  std::ofstream(dir_ / "manifest.csv", std::ios::trunc) << "name,dat,bin,prom_number,checksum\r\nx,x.dat,../x.bin,1,0x0001\r\n";
  EXPECT_THAT(find_fleet_radio(dir_, "x", e).detail, HasSubstr("a file name with a folder"));
}

// Files that cannot all be written replace none of the fleet before.
TEST_F(Fleet, AFleetThatCannotBeWrittenLeavesTheOldOne) {
  const FleetBuild old_fleet = build_fleet(base_, "name,identification.prom_number\r\nR1,11\r\nR2,12\r\n", folders_);
  ASSERT_TRUE(old_fleet.ok());
  ASSERT_TRUE(write_fleet(dir_, old_fleet).ok());
  // Contents are kept by file name, so comparing two snapshots reveals changed bytes as well as
  // files added or lost.
  auto snapshot = [this] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  };
  const auto before = snapshot();
  // Two radios with a .dat and a .bin each, plus the manifest, make five files.
  ASSERT_EQ(before.size(), 5u);

  // The names stay the same while the EPROM numbers change, so the new fleet would overwrite the
  // same files with different bytes.
  const FleetBuild new_fleet = build_fleet(base_, "name,identification.prom_number\r\nR1,21\r\nR2,22\r\n", folders_);
  ASSERT_TRUE(new_fleet.ok());
  Outcome written;
  {
    test::FileSizeLimit room_for_a_data_file_only(2000);  // a .dat fits, a .bin does not
    // The outcome is declared outside the block so that it outlives the limit, which ends with the
    // block and no longer applies when the folder is examined.
    written = write_fleet(dir_, new_fleet);
  }
  EXPECT_EQ(written.reason, Reason::cannot_write);
  EXPECT_EQ(snapshot(), before);  // no temporary left either
}

}  // namespace
}  // namespace vsk
