// vsk diff, channels and fleet on files, as a workshop runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "run_vsk.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::slurp;
using ::testing::HasSubstr;

// Each test gets a new folder and runs vsk inside it, so the relative names in arguments and in
// expected messages refer to that folder.
class VskWorkshop : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the pattern has to be a string of our own that can
    // be changed.
    std::string pattern = (fs::temp_directory_path() / "vsk-workshop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  test::RunResult vsk(std::vector<std::string> args) { return test::run_vsk(args, dir_); }
  // Appends the template folder after the command's own arguments. The calls in this file that
  // write a data file or an image go through here.
  test::RunResult vsk_with_templates(std::vector<std::string> args) {
    args.insert(args.end(), {"--templates", test::source_data().string()});
    return vsk(args);
  }
  // Binary mode keeps the CR LF of the tables as written, and the file is closed when the
  // statement ends, before vsk reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  fs::path dir_;
};

// Dates fixed, so that a run across midnight builds the same bytes.
const char* kBase = R"({"band": "2m-146-162", "id_code": "12345",
  "identification": {"prom_number": 1, "prom_date": "05.10.26"},
  "admin": {"customer": "Stadtwerke", "admin_date": "05.10.26", "remarks": ["Fleet 2026", "", ""]},
  "channels": [{"number": 1, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1},
               {"number": 2, "tx_frequency": "150.00000", "rx_frequency": "150.00000"}]})";

// Follows a plan out to CSV, through an edit and back into a set, then checks that a further round
// trip changes nothing.
TEST_F(VskWorkshop, APlanEditedInASpreadsheetGoesBackIntoTheSet) {
  write("base.json", kBase);
  auto r = vsk({"channels", "export", "--semicolon", "base.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The semicolon form writes decimal commas, and gives tones as frequencies instead of the
  // numbers the JSON holds: tx_tone 1 is 67,0 and no tone is a dash.
  EXPECT_EQ(r.out,
            "number;TX MHz;RX MHz;TSQ encoder;TSQ decoder\r\n"
            "1;146,01250;146,61250;67,0;-\r\n"
            "2;150,00000;150,00000;-;-\r\n");
  // A spreadsheet's edits: a channel added with quotes and short decimals.
  write("plan.csv", r.out + "\"5\";\"146,1\";;-;250,3\r\n");
  r = vsk_with_templates({"channels", "import", "base.json", "plan.csv", "-o", "new.json", "--dat", "new.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(slurp(dir_ / "new.json"));
  ASSERT_EQ(j["channels"].size(), 3u);
  // The added row filled in: "146,1" becomes 146.10000, the empty RX cell takes the TX frequency,
  // the dash is tone 0 and 250,3 is tone 37. The plan has no power column, and the channel gets
  // power 1.
  EXPECT_EQ(j["channels"][2], nlohmann::json::parse(R"({"number": 5, "tx_frequency": "146.10000",
            "rx_frequency": "146.10000", "tx_tone": 0, "rx_tone": 37, "tx_power": 1})"));
  // An import replaces the channels and keeps the rest of the base.
  EXPECT_EQ(j["id_code"], "12345");
  // The JSON and the data file written by one import must hold the same set, so the diff exits
  // with 0.
  r = vsk({"diff", "new.json", "new.dat"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // Export, import: the same set, the same bytes.
  for (const char* set : {"new.json", "new.dat"}) {
    SCOPED_TRACE(set);
    // The output takes the extension of its input, so again.json is held against new.json and
    // again.dat against new.dat. This time the export is in the comma form.
    const std::string again = std::string("again") + fs::path(set).extension().string();
    ASSERT_EQ(vsk({"channels", "export", set, "-o", "again.csv"}).status, 0);
    ASSERT_EQ(vsk_with_templates({"channels", "import", set, "again.csv", "-o", again}).status, 0);
    EXPECT_EQ(slurp(dir_ / again), slurp(dir_ / set));
  }
}

TEST_F(VskWorkshop, ARefusedPlanNamesEachRowAndWritesNothing) {
  write("base.json", kBase);
  write("plan.csv", "number,TX MHz,RX MHz\n1,146.0,\n2,146.005,\n2,147.0,\n");
  const auto r = vsk({"channels", "import", "base.json", "plan.csv", "-o", "new.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vsk: plan.csv: line 3, column 2 (TX MHz): 146.00500 MHz is not on the 12.5 kHz or 10 kHz grid\n"
            "vsk: plan.csv: line 4, column 1 (number): channel 2 is in the plan twice (nothing was written)\n");
  EXPECT_FALSE(fs::exists(dir_ / "new.json"));
  // A command that names no output is a usage error, exit 2, whereas a plan with bad rows exits
  // with 1.
  EXPECT_EQ(vsk({"channels", "import", "base.json", "plan.csv"}).status, 2);  // no output named
}

TEST_F(VskWorkshop, APlanGoesToChirpAndBack) {
  write("base.json", kBase);
  auto r = vsk({"channels", "export", "--chirp", "--name-format", "K{number}", "base.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string header =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
      "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
  // CHIRP's Frequency is the receive side, and Duplex and Offset lead to the transmit side:
  // 146.6125 - 0.6 = 146.0125. Channel 2 sends and receives on one frequency, so its offset is
  // zero; its Tone is empty, so the 88.5 in the tone columns stands for no tone.
  EXPECT_EQ(r.out, header +
                       "1,K1,146.612500,-,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,\r\n"
                       "2,K2,150.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,\r\n");
  // CHIRP's edits: channel 2 goes low with a tone expected, channel 7 added
  // as CHIRP's older layout writes rows.
  write("chirp.csv",
        header + "1,K1,146.612500,-,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,\r\n"
                 "2,K2,150.000000,,0.000000,Cross,88.5,79.7,023,NN,023,->Tone,NFM,5.00,,Low,,,,,\r\n"
                 "7,Dach,146.100000,split,146.025000,TSQL,88.5,85.4,023,NN,023,,NFM,12.50,S,,Nord,,,,\r\n");
  r = vsk_with_templates({"channels", "import", "base.json", "chirp.csv", "-o", "new.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Unread columns bring a notice, not a failure: the import still exits with 0, and the name Dach
  // and the comment Nord are dropped.
  EXPECT_EQ(r.err, "vsk: chirp.csv: the columns Name, TStep, Skip and Comment are not read\n");
  const auto j = nlohmann::json::parse(slurp(dir_ / "new.json"));
  // Channel 2: Cross with "->Tone" sets only the receive tone, 79.7 or number 5, and Low becomes
  // power 0. Channel 7: with split, Offset is the transmit frequency itself, and TSQL uses
  // cToneFreq for both directions, so 85.4 gives 7 twice and the 88.5 is ignored. Its empty Power
  // becomes 1.
  EXPECT_EQ(j["channels"], nlohmann::json::parse(R"([
      {"number": 1, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1, "rx_tone": 0, "tx_power": 1},
      {"number": 2, "tx_frequency": "150.00000", "rx_frequency": "150.00000", "tx_tone": 0, "rx_tone": 5, "tx_power": 0},
      {"number": 7, "tx_frequency": "146.02500", "rx_frequency": "146.10000", "tx_tone": 7, "rx_tone": 7, "tx_power": 1}
      ])"));

  // One row with two faults: both are reported, each with its own column, and the note that
  // nothing was written follows the last.
  write("bad.csv", header + "1,,146.612500,off,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,AM,5.00,,High,,,,,\r\n");
  r = vsk({"channels", "import", "base.json", "bad.csv", "-o", "bad.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vsk: bad.csv: line 2, column 4 (Duplex): Duplex off is receive only, and the radio transmits on every "
            "channel\n"
            "vsk: bad.csv: line 2, column 13 (Mode): Mode AM: the radio works FM only (NFM on 12.5 kHz, FM on 20 and "
            "25 kHz) (nothing was written)\n");
  EXPECT_FALSE(fs::exists(dir_ / "bad.json"));

  // The first element is typed in full because the braced list takes its element type from it. The
  // cases are a name format without --chirp, two layouts at once, and a placeholder that does not
  // exist; each must be refused before a line is printed.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--name-format", "K{number}"},
                                              {"--chirp", "--semicolon"},
                                              {"--chirp", "--name-format", "K{nr}"}}) {
    std::vector<std::string> command = {"channels", "export", "base.json"};
    command.insert(command.end(), args.begin(), args.end());
    r = vsk(command);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
  }
}

// The exit status is what scripts rely on: 0 for equal sets, 1 for differences, 2 when the
// comparison could not be made or the command line is wrong.
TEST_F(VskWorkshop, DiffExitsZeroOneOrTwoAndPrintsJsonForScripts) {
  write("a.json", kBase);
  nlohmann::json b = nlohmann::json::parse(kBase);
  b["id_code"] = "12346";
  // Index 1 is the second entry of the array, which is channel number 2 in the output.
  b["channels"][1]["rx_frequency"] = "150.02500";
  write("b.json", b.dump());
  auto r = vsk_with_templates({"diff", "a.json", "a.json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("no differences"));

  r = vsk_with_templates({"diff", "a.json", "b.json"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("  Kenngeber               12345      12346\n"));
  EXPECT_THAT(r.out, HasSubstr("Kanäle\n  Kanal 2 RX-Frequenz     150.00000  150.02500\n"));

  r = vsk_with_templates({"diff", "--json", "a.json", "b.json"});
  EXPECT_EQ(r.status, 1);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["equal"], false);
  // Two values were changed; the third difference is the checksum, which follows from them. The
  // channel's entry comes last.
  EXPECT_EQ(j["differences"].size(), 3u);  // the checksum too
  EXPECT_EQ(j["differences"][2]["channel"], 2);

  // A missing file, a missing second operand and an option diff does not take: all exit with 2, so
  // none can be mistaken for a difference.
  EXPECT_EQ(vsk({"diff", "a.json", "missing.dat"}).status, 2);
  EXPECT_EQ(vsk({"diff", "a.json"}).status, 2);
  EXPECT_EQ(vsk({"diff", "a.json", "b.json", "--port", "sim"}).status, 2);
}

// Fifty radios, each image and data file the bytes that vsk build makes of
// the base with that row's values.
TEST_F(VskWorkshop, AFleetOfFiftyIsWhatVskBuildMakesOfEachRow) {
  write("base.json", kBase);
  // Column names are paths into the set's JSON, with indexes counted from 0: remarks[2] is the
  // third remark and channels[1] the second channel. The loop below must set the same elements for
  // the comparison to hold.
  std::string table = "name;identification.prom_number;id_code;admin.customer;admin.remarks[2];"
                      "channels[1].rx_frequency\r\n";
  struct Row {
    std::string name, id_code, customer, remark, rx;
    int prom_number;
  };
  std::vector<Row> rows;
  for (int i = 0; i < 50; ++i) {
    char id[8];
    // Five digits with leading zeros, since the code is text: i = 1 gives 07919, and i = 13 gives
    // 102947, which wraps to 02947.
    std::snprintf(id, sizeof id, "%05d", (i * 7919) % 100000);
    // The odd rows' customer contains the separator, which is why the table quotes that cell. The
    // frequency is built from a five-digit number without its first digit: i = 1 gives 11250, then
    // "1250" and so 150,1250. After eight rows the values repeat, and they stay on the 12.5 kHz
    // grid.
    Row row{"R" + std::to_string(100 + i), id, i % 2 ? "Feuerwehr; Nord" : "Polizei Süd", "Wagen " + std::to_string(i),
            "150," + std::to_string(10000 + 1250 * i).substr(1), 4700 + i};
    rows.push_back(row);
    table += row.name + ";" + std::to_string(row.prom_number) + ";" + row.id_code + ";\"" + row.customer + "\";" +
             row.remark + ";" + row.rx + "\r\n";
  }
  write("fleet.csv", table);
  auto r = vsk_with_templates({"fleet", "base.json", "fleet.csv", "-o", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "50 radios built into out (out/manifest.csv lists them)\n");

  const std::string manifest = slurp(dir_ / "out" / "manifest.csv");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts from the base again for each radio, so that no value of the previous row is carried
    // over.
    nlohmann::json set = nlohmann::json::parse(kBase);
    set["identification"]["prom_number"] = row.prom_number;
    set["id_code"] = row.id_code;
    set["admin"]["customer"] = row.customer;
    set["admin"]["remarks"][2] = row.remark;
    std::string rx = row.rx;
    // The table has a decimal comma and the JSON takes a point; the separator is at index 3
    // because the frequencies here all begin with 150.
    rx[3] = '.';
    set["channels"][1]["rx_frequency"] = rx;
    write("row.json", set.dump());
    r = vsk_with_templates({"build", "row.json", "--bin", "row.bin", "--dat", "row.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bin = slurp(dir_ / "row.bin");
    EXPECT_EQ(slurp(dir_ / "out" / (row.name + ".bin")), bin);
    EXPECT_EQ(slurp(dir_ / "out" / (row.name + ".dat")), slurp(dir_ / "row.dat"));
    char line[96];
    // The last manifest column is expected to be bytes 819 and 820 of the image, in that order, as
    // four hex digits. Without the casts a byte from 0x80 up could be sign-extended and print as
    // eight digits.
    std::snprintf(line, sizeof line, "%s,%s.dat,%s.bin,%d,0x%02X%02X\r\n", row.name.c_str(), row.name.c_str(),
                  row.name.c_str(), row.prom_number, static_cast<unsigned char>(bin[819]),
                  static_cast<unsigned char>(bin[820]));
    EXPECT_THAT(manifest, HasSubstr(line));
  }
}

// Plans named from the table's own folder, whatever the current one.
TEST_F(VskWorkshop, AFleetTableNamesAChirpPlanPerRadio) {
  write("base.json", kBase);
  // The folders must exist first, because opening a file for writing does not create them.
  fs::create_directories(dir_ / "jobs" / "plans");
  write("jobs/plans/north.csv",
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
        "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "4,Nord,146.100000,split,146.025000,TSQL,88.5,85.4,023,NN,NFM,5.00,,,,,,\r\n");
  write("jobs/fleet.csv", "name,channels_file\r\nFW-101,plans/north.csv\r\nFW-102,\r\n");
  auto r = vsk_with_templates({"fleet", "base.json", "jobs/fleet.csv", "-o", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "vsk: plans/north.csv: the columns Name, TStep, Skip and Comment are not read\n");
  r = vsk({"show", "--json", "out/FW-101.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The plan replaces the base's channels instead of adding to them: channel 4 alone is left. The
  // plan has no Power column, and the channel gets power 1.
  EXPECT_EQ(nlohmann::json::parse(r.out)["channels"], nlohmann::json::parse(R"([{"number": 4,
            "tx_frequency": "146.02500", "rx_frequency": "146.10000", "tx_tone": 7, "rx_tone": 7, "tx_power": 1}])"));
  // An empty cell keeps the base's channels.
  const auto base = nlohmann::json::parse(vsk({"show", "--json", "base.json"}).out);
  r = vsk({"show", "--json", "out/FW-102.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Compared with what show prints of the base, not with kBase itself, which leaves out fields
  // such as tx_power.
  EXPECT_EQ(nlohmann::json::parse(r.out)["channels"], base["channels"]);

  // The plan lies in jobs/plans, not beside the table, so this name finds nothing. The error gives
  // the table's line and column, and the output folder is not created.
  write("jobs/fleet.csv", "name,channels_file\r\nFW-101,north.csv\r\n");
  r = vsk_with_templates({"fleet", "base.json", "jobs/fleet.csv", "-o", "again"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("vsk: jobs/fleet.csv: line 2, column 2 (channels_file): north.csv: cannot be opened"));
  EXPECT_FALSE(fs::exists(dir_ / "again"));
}

// The table is checked as a whole before anything is written, so the valid row R1 gets no files
// either. The name r1 counts as a repeat of R1: names become file names, and on a file system that
// ignores case one radio's files would replace the other's.
TEST_F(VskWorkshop, ARefusedFleetRowWritesNothing) {
  write("base.json", kBase);
  write("fleet.csv", "name,id_code\r\nR1,12345\r\nR2,1234X\r\nr1,11111\r\n");
  const auto r = vsk_with_templates({"fleet", "base.json", "fleet.csv", "-o", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vsk: fleet.csv: line 3, column 2 (id_code): \"1234X\" holds 'X', which is no tone digit\n"
            "vsk: fleet.csv: line 4, column 1 (name): the name r1 is the radio's of line 2 already (names are told "
            "apart without case) (nothing was written)\n");
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
}  // namespace vsk
