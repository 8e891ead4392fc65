// Two parameter sets compared field by field, and the EPROM bytes beside.
#include "formats/parameter_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "formats/data_folders.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/cp437.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr const char* kToday = "21.11.26";

class ParameterDiffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-diff-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    folders_.first = {test::source_data()};
    folders_.installed.clear();
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string test_slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  // A JSON set saved as another kind of file (.dat, .bin).
  fs::path saved(const std::string& json, const std::string& name) {
    WorkingData d;
    reset_parameters(d, kToday);
    EXPECT_TRUE(load_parameter_set(write(name + ".json", json), d, kToday).ok());
    const fs::path file = dir_ / name;
    EXPECT_TRUE(save_parameter_set(file, format_by_name(file)->id, d, folders_).ok());
    return file;
  }
  DiffSide side(const fs::path& file, const DataFolders& folders) {
    DiffSide s;
    const Outcome o = load_diff_side(file, folders, kToday, s);
    EXPECT_TRUE(o.ok()) << o.detail;
    return s;
  }
  DiffSide side(const fs::path& file) { return side(file, folders_); }

  fs::path dir_;
  DataFolders folders_;
};

const std::string kBase = R"({"band": 1, "id_code": "12345",
  "identification": {"prom_number": 4711, "prom_date": "05.10.98"},
  "admin": {"customer": "Stadtwerke", "remarks": ["", "Dach Nord"]},
  "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1},
               {"number": 7, "tx_frequency": "150.00000", "rx_frequency": "150.00000"}]})";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

struct Shown {
  std::string key, label, a, b;
  bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* os) { *os << s.key << " " << s.label << " " << s.a << " | " << s.b; }

// The differences as the screens show them, the checksum apart.
std::vector<Shown> shown(const ParameterDiff& d) {
  std::vector<Shown> v;
  for (const auto& f : d.fields)
    if (f.key != "identification.checksum")
      v.push_back({f.key, cp437_to_utf8(f.label), f.a ? cp437_to_utf8(*f.a) : "-", f.b ? cp437_to_utf8(*f.b) : "-"});
  return v;
}

bool checksum_differs(const ParameterDiff& d) {
  for (const auto& f : d.fields)
    if (f.key == "identification.checksum") return true;
  return false;
}

std::string patched(std::string bytes, std::initializer_list<std::size_t> offsets, unsigned mask = 0xFF) {
  for (std::size_t at : offsets) bytes[at] = static_cast<char>(bytes[at] ^ mask);
  return bytes;
}

TEST_F(ParameterDiffTest, ATableOfComparisons) {
  const fs::path a_json = write("a.json", kBase);
  const fs::path a_dat = saved(kBase, "a.dat");
  const fs::path a_bin = saved(kBase, "a.bin");
  const std::string bin = test_slurp(a_bin);
  // Channel 3's values under number 7 and the other way round: a change,
  // unlike the same channels in other rows.
  const std::string numbers_swapped = replaced(
      replaced(replaced(kBase, R"({"number": 3,)", R"({"number": 77,)"), R"({"number": 7,)", R"({"number": 3,)"),
      R"({"number": 77,)", R"({"number": 7,)");
  const std::string rows_swapped = R"({"band": 1, "id_code": "12345",
  "identification": {"prom_number": 4711, "prom_date": "05.10.98"},
  "admin": {"customer": "Stadtwerke", "remarks": ["", "Dach Nord"]},
  "channels": [{"number": 7, "tx_frequency": "150.00000", "rx_frequency": "150.00000"},
               {"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1}]})";

  struct Case {
    const char* what;
    fs::path a, b;
    std::vector<Shown> fields;
    bool checksum;
    ByteDifference firmware, parameter_bytes;
    bool job_data;
  };
  const Case cases[] = {
      {"identical", a_json, write("same.json", kBase), {}, false, {}, {}, true},
      {"a data file and its JSON", a_dat, a_json, {}, false, {}, {}, true},
      {"rows in another order, the EPROM's slots too", a_json, write("rows.json", rows_swapped), {}, false, {}, {}, true},
      {"rows packed by the editor against rows in another order", a_dat, write("rows2.json", rows_swapped), {}, false,
       {}, {}, true},
      {"one code", a_json, write("code.json", replaced(kBase, R"("12345")", R"("1234V")")),
       {{"id_code", "Kenngeber", "12345", "1234V"}}, true, {}, {}, true},
      {"a number and a date as shown", a_json,
       write("date.json", replaced(kBase, R"("prom_number": 4711, "prom_date": "05.10.98")",
                                   R"("prom_number": 4712, "prom_date": "05.11.98")")),
       {{"identification.prom_number", "Promnr", "4711", "4712"},
        {"identification.prom_date", "Datum", "05.10.98", "05.11.98"}},
       true, {}, {}, true},
      {"channel numbers swapped", a_json, write("swap.json", numbers_swapped),
       {{"channels.tx_frequency", "Kanal 3 TX-Frequenz", "146.01250", "150.00000"},
        {"channels.rx_frequency", "Kanal 3 RX-Frequenz", "146.61250", "150.00000"},
        {"channels.tx_tone", "Kanal 3 TSQ-Geber", " 1 ( 67.0 Hz)", "-"},
        {"channels.tx_frequency", "Kanal 7 TX-Frequenz", "150.00000", "146.01250"},
        {"channels.rx_frequency", "Kanal 7 RX-Frequenz", "150.00000", "146.61250"},
        {"channels.tx_tone", "Kanal 7 TSQ-Geber", "-", " 1 ( 67.0 Hz)"}},
       false, {}, {}, true},  // the same bytes in other places: the same sum
      {"a channel only one side has", a_json,
       write("extra.json", replaced(kBase, R"("150.00000"})", R"("150.00000"},
          {"number": 12, "tx_frequency": "147.00000", "rx_frequency": "147.60000", "rx_tone": 37, "tx_power": 0})")),
       {{"channels", "Kanal 12", "-", "TX 147.00000  RX 147.60000  TSQ - / 37 (250.3 Hz)  Leistung 0"}}, true, {}, {},
       true},
      {"job data", a_dat, write("remarks.json", replaced(kBase, R"("Dach Nord")", R"("Dach Süd")")),
       {{"admin.remarks[1]", "Opmerkingen 2", "Dach Nord", "Dach Süd"}}, false, {}, {}, true},
      {"job data against an EPROM image", write("remarks2.json", replaced(kBase, R"("Dach Nord")", R"("Dach Süd")")),
       a_bin, {}, false, {}, {}, false},
      {"firmware only", a_bin, write("firmware.bin", patched(bin, {0x200, 0x100, 0xFFF})), {}, false, {3, 0x100}, {},
       false},
      {"a type byte companion, every field the same", a_bin, write("companion.bin", patched(bin, {3293})), {}, false,
       {}, {1, 3293}, false},
      // Bit 2 of a block's flags is always set; no field reads it.
      {"a channel block stored otherwise", a_bin, write("block.bin", patched(bin, {823 + 10 + 5}, 0x04)), {}, false,
       {}, {1, 838}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParameterDiff d = diff_parameter_sets(side(c.a), side(c.b));
    EXPECT_THAT(shown(d), ElementsAreArray(c.fields));
    EXPECT_EQ(checksum_differs(d), c.checksum);
    EXPECT_TRUE(d.images_compared);
    EXPECT_EQ(d.firmware.count, c.firmware.count);
    EXPECT_EQ(d.firmware.first, c.firmware.first);
    EXPECT_EQ(d.parameter_bytes.count, c.parameter_bytes.count);
    EXPECT_EQ(d.parameter_bytes.first, c.parameter_bytes.first);
    EXPECT_EQ(d.job_data_compared, c.job_data);
    EXPECT_EQ(d.equal(), c.fields.empty() && !c.checksum && c.firmware.count == 0 && c.parameter_bytes.count == 0);
  }
}

TEST_F(ParameterDiffTest, TheChecksumOfAChangedCodeIsTheSumOfItsBytes) {
  // "5" is stored as 5 and "V" as 31: the 16-bit sum grows by 26.
  const ParameterDiff d =
      diff_parameter_sets(side(write("a.json", kBase)), side(write("v.json", replaced(kBase, R"("12345")", R"("1234V")"))));
  ASSERT_FALSE(d.fields.empty());
  ASSERT_EQ(d.fields[0].key, "identification.checksum");
  const unsigned a = std::stoul(*d.fields[0].a, nullptr, 16), b = std::stoul(*d.fields[0].b, nullptr, 16);
  EXPECT_EQ((a + 26) & 0xFFFF, b);
}

TEST_F(ParameterDiffTest, WithoutATemplateTheFirmwareIsNotCompared) {
  DataFolders none;
  none.first = {dir_};
  none.installed.clear();
  const DiffSide a = side(write("a.json", kBase), none);
  EXPECT_FALSE(a.image);
  const ParameterDiff d = diff_parameter_sets(a, side(saved(kBase, "b.bin")));
  EXPECT_TRUE(d.equal());
  EXPECT_FALSE(d.images_compared);
  ASSERT_EQ(d.notes.size(), 2u);
  EXPECT_THAT(d.notes[0], HasSubstr("firmware and checksum not compared: no image of A"));
  EXPECT_THAT(d.notes[0], HasSubstr("hmobz1.nvr"));
  EXPECT_THAT(d.notes[1], HasSubstr("job data not compared: B is an EPROM image"));
}

TEST_F(ParameterDiffTest, TextAndJsonNameBothSidesAndEveryDifference) {
  DiffSide a = side(write("a.json", kBase));
  DiffSide b = side(write("b.json", replaced(replaced(kBase, R"("12345")", R"("12346")"), R"("Stadtwerke")",
                                             R"("Größe & Co")")));
  a.name = "job.json";
  b.name = "EPROM";
  const ParameterDiff d = diff_parameter_sets(a, b);
  const std::string text = diff_text(d, a, b);
  EXPECT_THAT(text, HasSubstr("A: job.json\nB: EPROM\n"));
  EXPECT_THAT(text, HasSubstr("Gerätespezifische Optionen\n  Kenngeber               12345       12346\n"));
  EXPECT_THAT(text, HasSubstr("Administratieve Data\n  Klant                   Stadtwerke  Größe & Co\n"));
  EXPECT_EQ(text.find("no differences"), std::string::npos);

  const auto j = nlohmann::json::parse(diff_json(d, a, b));
  EXPECT_EQ(j["a"], "job.json");
  EXPECT_EQ(j["equal"], false);
  ASSERT_EQ(j["differences"].size(), 3u);
  EXPECT_EQ(j["differences"][1], nlohmann::json::parse(R"({"section": "Gerätespezifische Optionen", "key": "id_code",
            "label": "Kenngeber", "a": "12345", "b": "12346"})"));
  EXPECT_EQ(j["differences"][2]["b"], "Größe & Co");
  EXPECT_EQ(j["firmware"], nlohmann::json::parse(R"({"bytes": 0, "first": null})"));

  const ParameterDiff same = diff_parameter_sets(a, a);
  EXPECT_THAT(diff_text(same, a, a), HasSubstr("no differences\n"));
  EXPECT_EQ(nlohmann::json::parse(diff_json(same, a, a))["equal"], true);
}

}  // namespace
}  // namespace vsk
