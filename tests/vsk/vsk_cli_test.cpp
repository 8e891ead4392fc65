// The built vsk program on files: show, build, exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "formats/data_record.h"
#include "formats/intel_hex.h"
#include "run_vsk.h"
#include "support/fs_faults.h"
#include "support/lone_program.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::run_vsk;
using test::slurp;
using ::testing::HasSubstr;
using ::testing::StartsWith;

void write_text(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Each test works in its own empty folder, so that no template or data file
// in the current directory takes part unless the test puts it there.
class VskCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp: a parameterised test's name holds a '/', which would make a
    // nested folder whose parent stays behind.
    std::string pattern = (fs::temp_directory_path() / "vsk-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  test::RunResult vsk(std::vector<std::string> args) { return run_vsk(args, dir_); }
  // vsk build with the shipped templates.
  test::RunResult build(const std::string& json, std::vector<std::string> outputs) {
    write_text(dir_ / "params.json", json);
    std::vector<std::string> args{"build", "params.json", "--templates", test::source_data().string()};
    args.insert(args.end(), outputs.begin(), outputs.end());
    return vsk(args);
  }
  nlohmann::json show_json(const std::string& file) {
    auto r = vsk({"show", "--json", file});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }

  fs::path dir_;
};

const char* kChannel0 = R"({"band": 1, "channels": [
  {"number": 0, "tx_frequency": "146.01250", "rx_frequency": "146.01250"}]})";

TEST_F(VskCli, BuildsTheChannelBlockAndShowsItBack) {
  auto r = build(kChannel0, {"--dat", "out.dat", "--bin", "out.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  std::string bin = slurp(dir_ / "out.bin");
  ASSERT_EQ(bin.size(), 4096u);
  const std::array<unsigned char, 10> block = {0x00, 0x64, 0x89, 0x49, 0x01, 0xD4, 0xFE, 0x3B, 0x03, 0xC3};
  EXPECT_EQ(bin.substr(823, 10), std::string(block.begin(), block.end()));
  EXPECT_EQ(bin.substr(833, 191), std::string(191, '\xFF'));  // the other slots and byte 1023

  std::string dat = slurp(dir_ / "out.dat");
  ASSERT_EQ(dat.size(), kDataFileSize);
  EXPECT_THAT(dat, StartsWith(kDataMagic));
  EXPECT_EQ(dat.substr(rec::kParameterBlock, 256), bin.substr(768, 256));

  for (const char* file : {"out.dat", "out.bin"}) {
    SCOPED_TRACE(file);
    auto j = show_json(file);
    EXPECT_EQ(j["band"], "2m-146-162");
    ASSERT_EQ(j["channels"].size(), 1u);
    EXPECT_EQ(j["channels"][0], nlohmann::json::parse(R"({"number": 0, "tx_frequency": "146.01250",
              "rx_frequency": "146.01250", "tx_tone": 0, "rx_tone": 0, "tx_power": 1})"));
  }
}

// A set in JSON shows, and a JSON output holds, the checksum of the image the
// set builds.
TEST_F(VskCli, JsonSetsCarryTheChecksumOfTheirImage) {
  ASSERT_EQ(build(kChannel0, {"--bin", "a.bin"}).status, 0);
  const auto image = show_json("a.bin")["identification"];
  ASSERT_NE(image["checksum"], 0xFFFF);
  for (const char* name : {"hmobz1.nvr", "hmobz2.nvr", "hmobc.nvr", "mobz1.nvr"})
    fs::copy_file(test::source_data() / name, dir_ / name);
  const auto shown = show_json("params.json")["identification"];
  EXPECT_EQ(shown["checksum"], image["checksum"]);
  EXPECT_EQ(shown["checksum_complement"], image["checksum_complement"]);

  // A plan imported into the set: the new JSON and the new data file agree.
  write_text(dir_ / "plan.csv", "number,TX MHz,RX MHz,TSQ encoder,TSQ decoder\n1,146.02500,146.02500,-,-\n");
  const auto imported = vsk({"channels", "import", "a.bin", "plan.csv", "-o", "n.json", "--dat", "n.dat"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto from_json = nlohmann::json::parse(slurp(dir_ / "n.json"))["identification"];
  const auto from_dat = show_json("n.dat")["identification"];
  EXPECT_EQ(from_json["checksum"], from_dat["checksum"]);
  EXPECT_NE(from_json["checksum"], image["checksum"]);
}

// What show prints, build takes, and the same bytes come out. Software
// version 17 takes all six bits, and --raw, since no EPROM read takes it.
TEST_F(VskCli, ShowOutputBuildsTheSameBytes) {
  std::string json = R"({"band": 3, "tone_system": 2, "tx_lead_time": 250, "encoder_a": "1V3H5",
    "group_call_tone": "G", "special_tones": [300, 3000, 1750, 2135, 1000],
    "identification": {"prom_date": "05.10.98", "prom_number": 513, "software_version": 17},
    "admin": {"customer": "Jürgen Größe", "option_print": 4, "admin_date": "21.12.26",
              "remarks": ["", "Kanal 3: nur Notbetrieb"]},
    "channels": [{"number": 12, "tx_frequency": "430.02500", "rx_frequency": "420.01000", "tx_tone": 7, "rx_tone": 37},
                 {"number": 3, "tx_frequency": "390.00000", "rx_frequency": "454.00000", "tx_power": 0}]})";
  ASSERT_EQ(build(json, {"--dat", "a.dat", "--bin", "a.bin", "--raw"}).status, 0);
  auto shown = vsk({"show", "--json", "a.dat"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  write_text(dir_ / "shown.json", shown.out);
  auto again = vsk({"build", "shown.json", "--templates", test::source_data().string(), "--dat", "b.dat",
                    "--bin", "b.bin", "--raw"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(slurp(dir_ / "b.bin"), slurp(dir_ / "a.bin"));
  EXPECT_EQ(slurp(dir_ / "b.dat"), slurp(dir_ / "a.dat"));
  EXPECT_EQ(vsk({"show", "--json", "b.dat"}).out, shown.out);

  // The EPROM image alone, read back as from a radio, rebuilds the same image.
  auto from_bin = vsk({"show", "--json", "a.bin"});
  ASSERT_EQ(from_bin.status, 0) << from_bin.err;
  write_text(dir_ / "from_bin.json", from_bin.out);
  ASSERT_EQ(
      vsk({"build", "from_bin.json", "--templates", test::source_data().string(), "--bin", "c.bin", "--raw"}).status, 0);
  EXPECT_EQ(slurp(dir_ / "c.bin"), slurp(dir_ / "a.bin"));
  EXPECT_THAT(shown.out, HasSubstr(R"("customer": "Jürgen Größe")"));
  EXPECT_THAT(shown.out, HasSubstr(R"("prom_date": "05.10.98")"));

  auto text = vsk({"show", "a.dat"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* line : {"  Klant                 Jürgen Größe\n", "  Datum                 05.10.98\n",
                           "  Tonreihe              CCIR\n", "  Geber A               1V3H5\n",
                           "     12    430.02500    420.01000   7 ( 85.5 Hz)  37 (250.3 Hz)  1\n",
                           "      3    390.00000    454.00000  -              -              0\n",
                           "  Opmerkingen           \n                        Kanal 3: nur Notbetrieb\n"})
    EXPECT_THAT(text.out, HasSubstr(line));
}

TEST_F(VskCli, ShowsTheOlderDataFileVersion) {
  ASSERT_EQ(build(R"({"admin": {"option_print": 5, "customer": "Alt"}})", {"--dat", "new.dat"}).status, 0);
  // The older version has no type byte: the job data follows one byte earlier,
  // and the hardware option comes from the job data alone.
  std::string current = slurp(dir_ / "new.dat");
  std::string older = std::string(kOldDataMagic) + current.substr(16, rec::kTypeByte - 16) +
                      current.substr(rec::kTail);
  ASSERT_EQ(older.size(), kOldDataFileSize);
  write_text(dir_ / "old.dat", older);
  auto j = show_json("old.dat");
  EXPECT_EQ(j["admin"]["option_print"], "subaudio-enc-emergency");
  EXPECT_EQ(j, show_json("new.dat"));
}

TEST_F(VskCli, ShowsAnIntelHexImageLikeTheBinary) {
  ASSERT_EQ(build(kChannel0, {"--bin", "out.bin"}).status, 0);
  std::string bin = slurp(dir_ / "out.bin");
  write_text(dir_ / "out.int",
             intel_hex_text(std::span(reinterpret_cast<const std::uint8_t*>(bin.data()), bin.size())));
  EXPECT_EQ(show_json("out.int"), show_json("out.bin"));
}

struct BandFile {
  const char* file;
  const char* band;
  const char* band_text;
  const char* frequency;
};

void PrintTo(const BandFile& b, std::ostream* os) { *os << b.file; }

class ShippedBandData : public VskCli, public ::testing::WithParamInterface<BandFile> {};

TEST_P(ShippedBandData, ShowsItsBandAndChannelAndRebuilds) {
  const BandFile& b = GetParam();
  fs::path file = test::source_data() / b.file;
  auto text = vsk({"show", file.string()});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr(std::string("  Bereich               ") + b.band_text + "\n"));
  EXPECT_THAT(text.out, HasSubstr(std::string("      1    ") + b.frequency + "    " + b.frequency));
  EXPECT_THAT(text.out, HasSubstr("  Kanal  TX-Frequenz  RX-Frequenz"));

  auto j = show_json(file.string());
  EXPECT_EQ(j["band"], b.band);
  // Rebuilt from its JSON, the file's parameter areas and job data come back;
  // only the reserved bytes are ours to set.
  write_text(dir_ / "band.json", j.dump());
  auto r = vsk({"build", "band.json", "--templates", test::source_data().string(), "--dat", "band.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(dir_ / "band.dat").substr(0, rec::kReserved), slurp(file).substr(0, rec::kReserved));
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ShippedBandData,
    ::testing::Values(BandFile{"hdata4.nvr", "4m-68-88", "4m (68-88MHz)", " 78.00000"},
                      BandFile{"hdata2u.nvr", "2m-146-162", "2m (146-162MHz)", "155.00000"},
                      BandFile{"hdata2o.nvr", "2m-158-174", "2m (158-174MHz)", "165.00000"},
                      BandFile{"hdata70u.nvr", "70cm-400-440", "70cm (400-440MHz)", "420.00000"},
                      BandFile{"hdata70o.nvr", "70cm-440-470", "70cm (440-470MHz)", "455.00000"}),
    [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

TEST_F(VskCli, RefusedSetsWriteNothingAndKeepOldFiles) {
  struct Case {
    const char* what;
    std::string json;
    std::string message;
  } cases[] = {
      {"bad value", R"({"band": 1, "channels": [{"number": 0, "tx_frequency": "146.01250",
          "rx_frequency": "146.00500"}]})", "params.json: channels[0].rx_frequency: not on the 12.5 kHz or 10 kHz grid"},
      {"unknown key", R"({"bnad": 1})", "params.json: bnad: unknown key"},
      {"not json", "{", "params.json: not valid JSON"},
      // In the search window, and no divider comes within 900 Hz.
      {"unstorable", R"({"band": 0, "channels": [{"number": 5, "tx_frequency": "68.68750",
          "rx_frequency": "68.68750"}]})",
       "params.json: channels[0].rx_frequency: 68.68750 MHz cannot be stored (no reference divider comes within "
       "900 Hz of it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_text(dir_ / "old.dat", "old");
    auto r = build(c.json, {"--dat", "old.dat", "--bin", "new.bin"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, StartsWith("vsk: " + c.message));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(dir_ / "old.dat"), "old");
    EXPECT_FALSE(fs::exists(dir_ / "new.bin"));
  }
}

// A disk with room for the new image but not for the data file keeps both
// old files: the two are replaced together or not at all.
TEST_F(VskCli, BuildReplacesItsOutputsTogether) {
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  const int result = test::run_on_tiny_tmpfs(disk, [&] {
    write_text(disk / "params.json", kChannel0);
    write_text(disk / "job.bin", "old");
    write_text(disk / "job.dat", "old");
    struct statvfs st {};
    if (::statvfs(disk.c_str(), &st) != 0 || st.f_bavail < 1) return 2;
    write_text(disk / "filler", std::string((st.f_bavail - 1) * 4096, 'f'));
    const auto r = run_vsk({"build", "params.json", "--templates", test::source_data().string(), "--bin", "job.bin",
                            "--dat", "job.dat"},
                           disk);
    if (r.status != 1) return 3;
    if (r.err != "vsk: job.dat: cannot be written: No space left on device (no output was replaced)\n") return 4;
    if (slurp(disk / "job.bin") != "old" || slurp(disk / "job.dat") != "old") return 5;
    return test::folder_entries(disk).size() == 4 ? 1 : 6;
  }, "64k");
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

// What a user makes by hand is synced before vsk ends; what is made again
// from its inputs at will only with --sync. Counted as each file's sync and
// one of their folder.
TEST_F(VskCli, OnlyOutputsMadeByHandAreSyncedUnlessAsked) {
  write_text(dir_ / "params.json", kChannel0);
  write_text(dir_ / "fleet.csv", "name\r\nR1\r\nR2\r\n");
  const std::string templates = test::source_data().string();
  struct Case {
    std::vector<std::string> args;
    int syncs;
  };
  const Case cases[] = {
      {{"build", "params.json", "--templates", templates, "--dat", "b.dat", "--bin", "b.bin"}, 3},
      {{"fleet", "params.json", "fleet.csv", "-o", "fleet", "--templates", templates}, 0},
      {{"fleet", "params.json", "fleet.csv", "-o", "fleet", "--templates", templates, "--sync"}, 6},
      {{"channels", "export", "params.json", "-o", "plan.csv"}, 0},
      {{"channels", "export", "params.json", "-o", "plan.csv", "--sync"}, 2},
  };
  for (const Case& c : cases) {
    const test::TracedRun traced = test::run_counting_syncs(test::vsk_binary(), c.args, dir_);
    if (!traced.syncs) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(traced.run.status, 0) << c.args[0] << ": " << traced.run.err;
    EXPECT_EQ(*traced.syncs, c.syncs) << ::testing::PrintToString(c.args);
  }
  // Only an output that goes to a file can be synced.
  const auto r = vsk({"channels", "export", "params.json", "--sync"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("--sync requires --output"));
}

TEST_F(VskCli, RefusesToBuildWithoutTheTemplate) {
  fs::create_directories(dir_ / "templates");
  write_text(dir_ / "params.json", R"({"tone_system": 3})");
  const test::LoneProgram lone("vsk");
  auto r = test::run_program(lone.path(), {"build", "params.json", "--templates", "templates", "--bin", "out.bin"}, dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, StartsWith("vsk: firmware template mobz1.nvr not found"));
  EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
}

TEST_F(VskCli, TemplatesFolderIsUsed) {
  // A template of our own: its firmware bytes must show up in the image.
  std::string tmpl = slurp(test::source_data() / "hmobz1.nvr");
  ASSERT_EQ(tmpl.size(), 4096u);
  tmpl[0] = '\x5A';
  tmpl[4095] = '\xA5';
  fs::create_directories(dir_ / "mine");
  write_text(dir_ / "mine" / "hmobz1.nvr", tmpl);
  write_text(dir_ / "params.json", "{}");
  auto r = vsk({"build", "params.json", "--templates", "mine", "--bin", "out.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string bin = slurp(dir_ / "out.bin");
  EXPECT_EQ(bin[0], '\x5A');
  EXPECT_EQ(bin[4095], '\xA5');

  // The named folder comes before the current directory, whose own template
  // does not take its place.
  write_text(dir_ / "hmobz1.nvr", slurp(test::source_data() / "hmobz1.nvr"));
  r = vsk({"build", "params.json", "--templates", "mine", "--bin", "other.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(dir_ / "other.bin"), bin);
}

TEST_F(VskCli, ShowRefusesWhatIsNoParameterSet) {
  write_text(dir_ / "short.bin", std::string(1000, '\0'));
  write_text(dir_ / "long.bin", std::string(4097, '\0'));
  write_text(dir_ / "text.dat", std::string(1007, 'x'));
  write_text(dir_ / "bad.int", ":10000000zz\r\n");
  fs::create_directories(dir_ / "folder.dat");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.dat").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.json");
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"missing.dat", "vsk: missing.dat: cannot be opened: No such file or directory\n"},
      {"folder.dat", "vsk: folder.dat: cannot be opened: Is a directory\n"},
      {"fifo.dat", "vsk: fifo.dat: not a regular file but a named pipe\n"},
      {"zero.json", "vsk: zero.json: not a regular file but a character device\n"},
      {"short.bin", "vsk: short.bin: shorter than an EPROM image (1000 bytes, at least 3293 are needed)\n"},
      {"long.bin", "vsk: long.bin: larger than the 4096 bytes of an EPROM image\n"},
      {"text.dat", "vsk: text.dat: not a data file (no known version mark in its first 16 bytes)\n"},
      {"bad.int", "vsk: bad.int: Intel HEX line 1: 'z' at column 10 is not a hexadecimal digit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = vsk({"show", c.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
}

// A .bin is read by one rule wherever it goes: at least the 3293 bytes the
// data record needs, at most the 4096 of an EPROM, cells past a short file's
// end erased.
TEST_F(VskCli, OneSizeRuleForImagesInShowAndConvert) {
  ASSERT_EQ(build(kChannel0, {"--bin", "whole.bin"}).status, 0);
  const std::string whole = slurp(dir_ / "whole.bin");
  const auto shown = show_json("whole.bin");
  struct Case {
    std::size_t size;
    bool taken;
  } cases[] = {{3292, false}, {3293, true}, {4095, true}, {4096, true}, {4097, false}, {10u << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes = whole;
    bytes.resize(c.size, '\xFF');
    write_text(dir_ / "x.bin", bytes);
    fs::remove(dir_ / "x.dat");
    const auto show = vsk({"show", "--json", "x.bin"});
    const auto convert = vsk({"convert", "x.bin"});
    EXPECT_EQ(show.status, c.taken ? 0 : 1) << show.err;
    EXPECT_EQ(convert.status, c.taken ? 0 : 1) << convert.out;
    EXPECT_EQ(fs::exists(dir_ / "x.dat"), c.taken);
    // The cells the short file lacks read as erased: the same set as the
    // whole image, whose tail is 0xFF there.
    if (c.taken && c.size >= 3295) {
      EXPECT_EQ(nlohmann::json::parse(show.out), shown);
    }
  }
}

// Any byte of a data file's texts reaches the JSON as its code page 437
// character, the administrative date included.
TEST_F(VskCli, ShowJsonTakesEveryByteOfTheTexts) {
  std::string bytes = slurp(test::source_data() / "hdata2u.nvr");
  bytes[rec::kAdminDate + 3] = '\x81';  // the tens of the month
  bytes[rec::kCustomer] = '\xE1';
  write_text(dir_ / "odd.dat", bytes);
  const auto j = show_json("odd.dat");
  EXPECT_EQ(j["admin"]["admin_date"].get<std::string>().substr(3, 2), "ü");
  EXPECT_EQ(j["admin"]["customer"].get<std::string>().substr(0, 2), "ß");
}

// The command line says in plain English what failed, for which file and why;
// the editor's box texts and its "press any key" never show there.
TEST_F(VskCli, FailuresAreToldInPlainEnglish) {
  fs::create_directories(dir_ / "folder.json");
  write_text(dir_ / "params.json", "{}");
  write_text(dir_ / "huge.json", "[" + std::string(1u << 20, ' ') + "]");
  fs::create_symlink("/dev/zero", dir_ / "zero.json");
  const std::string data = test::source_data().string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"build", "folder.json"}, "vsk: folder.json: cannot be opened: Is a directory\n"},
      {{"build", "zero.json"}, "vsk: zero.json: not a regular file but a character device\n"},
      {{"build", "huge.json"}, "vsk: huge.json: larger than 1048576 bytes, which no parameter set comes near\n"},
      {{"convert", "-dash.dat"},
       "vsk: -dash.dat is taken for an option; a file whose name begins with '-' is given as ./-dash.dat or after "
       "-- (see vsk --help)\n"},
      {{"convert", "--", "-dash.dat"}, "vsk: -dash.dat: cannot be opened: No such file or directory\n"},
      {{"build", "params.json", "--templates", data, "--dat", "nowhere/x.dat"},
       "vsk: nowhere/x.dat: cannot be created: No such file or directory\n"},
      {{"build", "params.json", "--templates", data, "--bin", "nowhere/x.bin"},
       "vsk: nowhere/x.bin: cannot be created: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto r = vsk(c.args);
    EXPECT_EQ(r.err, c.message);
    EXPECT_NE(r.status, 0);
  }
  // A templates folder that is not there is a mistake on the command line.
  auto r = vsk({"build", "params.json", "--templates", "no-such-folder"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, StartsWith("vsk: --templates: "));
  EXPECT_THAT(r.err, HasSubstr("no-such-folder"));
}

// A file's kind is told by its extension: an output named for another kind
// than it holds, or two outputs of one file, are refused before anything is
// read or written. Other names are taken.
TEST_F(VskCli, OutputNamesTellWhatIsWritten) {
  write_text(dir_ / "params.json", "{}");
  fs::copy_file(test::source_data() / "hdata2u.nvr", dir_ / "set.nvr");
  ASSERT_EQ(vsk({"channels", "export", "set.nvr", "-o", "plan.csv"}).status, 0);
  fs::create_directory_symlink(".", dir_ / "here");
  fs::create_symlink("job.x", dir_ / "current.x");  // a write to it lands in job.x
  const std::string data = test::source_data().string();
  const std::vector<std::string> build{"build", "params.json", "--templates", data};
  const std::vector<std::string> import{"channels", "import", "set.nvr", "plan.csv", "--templates", data};
  const auto refused = [](const std::string& option_file, const char* kind, const char* extension) {
    return "vsk: " + option_file + ": " + kind + " must not end in " + extension +
           ", which names another kind of file\n";
  };
  const char* image = "an EPROM image";
  const char* dat = "a data file";
  struct Case {
    const std::vector<std::string>& command;
    std::vector<std::string> outputs;
    std::string err;
  } cases[] = {
      {build, {"--dat", "same.bin", "--bin", "same.bin"}, refused("--dat same.bin", dat, ".bin")},
      {build, {"--bin", "x.int"}, refused("--bin x.int", image, ".int")},
      {build, {"--bin", "x.HEX"}, refused("--bin x.HEX", image, ".HEX")},
      {build, {"--bin", "x.Dat"}, refused("--bin x.Dat", image, ".Dat")},
      {build, {"--bin", "x.json"}, refused("--bin x.json", image, ".json")},
      {build, {"--dat", "n1.bin"}, refused("--dat n1.bin", dat, ".bin")},
      {build, {"--dat", "n1.INT"}, refused("--dat n1.INT", dat, ".INT")},
      {build, {"--dat", "n1.hex"}, refused("--dat n1.hex", dat, ".hex")},
      {build, {"--dat", "n1.json"}, refused("--dat n1.json", dat, ".json")},
      {build, {"--dat", "a.x", "--bin", "./a.x"}, "vsk: --dat and --bin both name ./a.x\n"},
      {build, {"--dat", "here/a.x", "--bin", "a.x"}, "vsk: --dat and --bin both name a.x\n"},
      {build, {"--dat", "current.x", "--bin", "job.x"}, "vsk: --dat and --bin both name job.x\n"},
      {import, {"-o", "n.json", "--dat", "n.json"}, refused("--dat n.json", dat, ".json")},
      {import, {"-o", "n.json", "--dat", "n.bin"}, refused("--dat n.bin", dat, ".bin")},
      {import, {"-o", "n.dat", "--dat", "sub/../n.dat"}, "vsk: -o and --dat both name sub/../n.dat\n"},
  };
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = listing();
  for (const auto& c : cases) {
    std::vector<std::string> args = c.command;
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto r = vsk(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(listing(), before);
  }
  // Any other extension, or none, is taken as the option says.
  auto r = vsk({"build", "params.json", "--templates", data, "--dat", "job.data", "--bin", "job"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(dir_ / "job.data"), 1007u);
  EXPECT_EQ(fs::file_size(dir_ / "job"), 4096u);
  r = vsk({"channels", "import", "set.nvr", "plan.csv", "--templates", data, "-o", "n.bin", "--dat", "n.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(dir_ / "n.bin"), 4096u);
  EXPECT_EQ(fs::file_size(dir_ / "n.txt"), 1007u);
}

// A data file the editor (or vsk build) writes holds zeros in its reserved
// bytes; vsk convert takes it all the same, and makes the image vsk build made.
TEST_F(VskCli, ConvertTakesTheDataFilesThatBuildWrites) {
  ASSERT_EQ(build(kChannel0, {"--dat", "job.dat", "--bin", "built.bin"}).status, 0);
  ASSERT_EQ(slurp(dir_ / "job.dat")[rec::kReserved], '\0');
  auto r = vsk({"convert", "job.dat"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(slurp(dir_ / "job.bin"), slurp(dir_ / "built.bin"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "job.int"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "job.txt"));
}

TEST_F(VskCli, ExitStatusesOfTheCommandLine) {
  write_text(dir_ / "params.json", "{}");
  const std::string data = test::source_data().string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // a part of stdout
    const char* err;  // the start of stderr
  } cases[] = {
      {{"--version"}, 0, "vsk " VASKOR_VERSION, ""},
      {{"show", "--version"}, 0, "vsk " VASKOR_VERSION, ""},
      {{"build", "--version"}, 0, "vsk " VASKOR_VERSION, ""},
      {{"--help"}, 0, "show", ""},
      {{"show", "--help"}, 0, "--json", ""},
      {{"build", "--help"}, 0, "--templates", ""},
      {{"--bogus"}, 2, "", "vsk: unknown option --bogus (see vsk --help)\n"},
      {{"-x", "show", "a.dat"}, 2, "", "vsk: unknown option -x (see vsk --help)\n"},
      {{"show", "--bogus", "a.dat"}, 2, "", "vsk: The following argument was not expected: --bogus"},
      {{"frobnicate"}, 2, "",
       "vsk: \"frobnicate\" is not a vsk command; the commands are show, build, convert, burn, read, verify, blank, "
       "diff, channels, fleet, erase, types, log (see vsk --help)\n"},
      {{"channels", "frobnicate"}, 2, "",
       "vsk: \"frobnicate\" is not a vsk channels command; the commands are export, import (see vsk channels "
       "--help)\n"},
      {{"show"}, 2, "", "vsk: "},
      {{"build", "params.json", "--colour"}, 2, "", "vsk: "},
      {{"build", "nothing.json"}, 1, "", "vsk: nothing.json: "},
      {{"build", "params.json", "--templates", data}, 0, "", ""},  // checks only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto r = vsk(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_THAT(r.out, HasSubstr(c.out));
    EXPECT_THAT(r.err, StartsWith(c.err));
    if (c.status != 0) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // only params.json
}

// Bare vsk says how it is called and lists its commands, one a line.
TEST_F(VskCli, BareVskShowsTheShortUsage) {
  const auto r = vsk({});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, StartsWith("Usage: vsk COMMAND [OPTIONS] [ARGUMENTS]\nCommands:\n"));
  const auto help = vsk({"--help"}).out;
  // The commands --help lists: a line "  NAME  what it does" each.
  std::vector<std::string> commands;
  std::istringstream lines(help.substr(help.find("\nSubcommands:\n") + 14));
  for (std::string line; std::getline(lines, line) && !line.empty();)
    if (line.size() > 2 && line[2] != ' ') commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  ASSERT_GE(commands.size(), 10u);
  for (const auto& c : commands) EXPECT_THAT(r.err, HasSubstr("\n  " + c + " ")) << c;
  for (std::size_t at = 0, end; (end = r.err.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 79u) << r.err.substr(at, end - at);
}

}  // namespace
}  // namespace vsk
