// The conversion pipeline: kinds, log lines, outputs beside the input, the
// return rule and the error path.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "converter/convert_file.h"
#include "converter/printout.h"
#include "converter/resources.h"
#include "fixtures.h"
#include "support/fs_faults.h"
#include "formats/intel_hex.h"

namespace vsk {
namespace {

using test::make_record;
using test::TempFolder;

TEST(FileKind, ByExtensionInAnyCase) {
  struct Case {
    const char* name;
    const char* kind;
  };
  const Case cases[] = {
      {"a.DAT", "Data"},       {"a.dat", "Data"},         {"dir/a.DaT", "Data"},       {"a.BIN", "Binary"},
      {"a.bin", "Binary"},     {"x.y.Int", "Intel"},      {"a.TXT", "Unknown"},        {"a", "Unknown"},
      {"a.dat.bak", "Unknown"}, {"d.dat/file", "Unknown"}, {".dat", "Data"},            {"a.data", "Unknown"},
      {"a.S19", "S-record"},   {"a.json", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(kind_name(file_kind(c.name)), c.kind) << c.name;
  EXPECT_EQ(with_extension("d.x/A.DAT", ".bin"), "d.x/A.bin");
  EXPECT_EQ(with_extension("d.x/A", ".bin"), "d.x/A.bin");
}

TEST(LogLine, AppendsOnlyWithALog) {
  Log log{"first"};
  log_line(&log, "");
  log_line(&log, "second");
  log_line(nullptr, "lost");
  EXPECT_EQ(log, (Log{"first", "", "second"}));
}

class Pipeline : public ::testing::Test {
 protected:
  Pipeline() {
    context_.templates = templates_.view();
    context_.printout_template = builtin_printout();
    context_.reproduction = test::make_reproduction();
    context_.header_contact = "Contact";
  }

  bool convert(const std::string& file, OutputSet outputs = converter_outputs(), bool printout = true) {
    const FileConversion result = convert_file(file, outputs, printout, &log_, context_);
    stopped_ = result.stopped;
    return result.ok;
  }

  std::vector<std::string> files() const { return test::folder_names(dir_.path()); }

  test::TemplateSet templates_;
  ConverterContext context_;
  TempFolder dir_;
  Log log_;
  Outcome stopped_;
};

TEST_F(Pipeline, DataFileGivesBinIntAndTxtByteExact) {
  const DataRecord r = make_record(1);
  const std::string input = dir_.file("X.DAT");
  test::write_bytes(input, r);
  ASSERT_TRUE(convert(input));
  EXPECT_EQ(log_, (Log{"Opening file: " + input, "VASKOR Data file load successfull",
                       "Saving \".BIN\" file... successfull", "Saving \".INT\" file... successfull", ""}));
  EXPECT_EQ(files(), (std::vector<std::string>{"X.DAT", "X.bin", "X.int", "X.txt"}));

  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(r, templates_.view(), image).ok());
  EXPECT_EQ(test::read_file(dir_.file("X.bin")), std::string(image.begin(), image.end()));
  EXPECT_EQ(test::read_file(dir_.file("X.int")), intel_hex_text(image));
  std::vector<std::string> lines;
  ASSERT_TRUE(build_printout(r, builtin_printout(), "Contact", lines).ok());
  EXPECT_EQ(test::read_file(dir_.file("X.txt")), join_crlf(lines));
}

TEST_F(Pipeline, ImagesGiveADataFileAndNeverTheirOwnKind) {
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(make_record(0), templates_.view(), image).ok());
  struct Case {
    const char* input;
    const char* kind;
    std::vector<std::string> files;
    std::vector<std::string> saves;
  };
  const Case cases[] = {
      {"A.BIN", "Binary", {"A.BIN", "A.dat", "A.int", "A.txt"}, {".DAT", ".INT"}},
      {"b.Int", "Intel", {"b.Int", "b.bin", "b.dat", "b.txt"}, {".DAT", ".BIN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    TempFolder dir;
    const std::string input = dir.file(c.input);
    if (file_kind(c.input) == &file_format(Format::image))
      test::write_bytes(input, image);
    else
      test::write_file(input, intel_hex_text(image));
    log_.clear();
    ASSERT_TRUE(convert_file(input, converter_outputs(), true, &log_, context_).ok);
    Log expected{"Opening file: " + input, std::string("VASKOR ") + c.kind + " file load successfull"};
    for (const auto& ext : c.saves) expected.push_back("Saving \"" + ext + "\" file... successfull");
    expected.push_back("");
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(test::folder_names(dir.path()), c.files);
    DataRecord dat{};
    EXPECT_TRUE(load_data_file(dir.file(std::string(c.input).substr(0, 1) + ".dat"), dat).ok());
  }
}

TEST_F(Pipeline, UnknownKindAndRefusedDataFile) {
  const std::string txt = dir_.file("notes.TXT");
  test::write_file(txt, "text");
  EXPECT_FALSE(convert(txt));
  EXPECT_EQ(log_, (Log{"Opening file: " + txt, "Data format could not be determined",
                       "VASKOR Unknown file load failed"}));

  DataRecord old_version = make_record();
  old_version[rec::kReserved] = 0x00;  // written by the programmer: refused here
  const std::string dat = dir_.file("old.dat");
  test::write_bytes(dat, old_version);
  log_.clear();
  EXPECT_FALSE(convert(dat));
  EXPECT_EQ(log_, (Log{"Opening file: " + dat,
                       "reserved byte 993 is 0x00, not 0xFF: a data file of vaskor, which vsk convert takes",
                       "VASKOR Data file load failed"}));
  EXPECT_EQ(files(), (std::vector<std::string>{"notes.TXT", "old.dat"}));
}

TEST_F(Pipeline, ToneSystemThreeFailsTheBinarySaveAndLeavesNoFile) {
  const std::string input = dir_.file("t3.dat");
  test::write_bytes(input, make_record(3));
  EXPECT_FALSE(convert(input));
  EXPECT_EQ(log_, (Log{"Opening file: " + input, "VASKOR Data file load successfull",
                       "no firmware template for tone system 3 (ZVEI II erw) in the converter",
                       "Saving \".BIN\" file... failed"}));
  EXPECT_EQ(files(), (std::vector<std::string>{"t3.dat"}));
}

TEST_F(Pipeline, OutputChoices) {
  struct Case {
    const char* name;
    OutputSet outputs;
    bool printout;
    std::vector<std::string> files;
    std::size_t log_lines;
  };
  const OutputSet data_only = output_bit(Format::data);
  const Case cases[] = {
      {"printout unchecked: built, not written", converter_outputs(), false, {"X.bin", "X.dat", "X.int"}, 5},
      {"nothing to save: the load's result", data_only, true, {"X.dat", "X.txt"}, 3},
      {"intel only", data_only | output_bit(Format::intel_hex), true, {"X.dat", "X.int", "X.txt"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    test::write_bytes(dir.file("X.dat"), make_record());
    log_.clear();
    EXPECT_TRUE(convert_file(dir.file("X.dat"), c.outputs, c.printout, &log_, context_).ok);
    EXPECT_EQ(test::folder_names(dir.path()), c.files);
    ASSERT_EQ(log_.size(), c.log_lines);
    EXPECT_EQ(log_.back(), "");
  }
}

TEST_F(Pipeline, PrintoutTemplateFaultIsLoggedAndDoesNotChangeTheResult) {
  context_.printout_template = PrintoutTemplate("only\r\ntwo lines\r\n");
  const std::string input = dir_.file("X.dat");
  test::write_bytes(input, make_record());
  EXPECT_TRUE(convert(input));
  EXPECT_EQ(log_.back(), "Error decoding datafile");
  EXPECT_EQ(files(), (std::vector<std::string>{"X.bin", "X.dat", "X.int"}));
}

TEST_F(Pipeline, IntelFaultIsLoggedWithItsReason) {
  const std::string input = dir_.file("bad.int");
  test::write_file(input, ":02000000ABCD87\r\n:00000001FF\r\n");
  EXPECT_FALSE(convert(input));
  EXPECT_EQ(log_, (Log{"Opening file: " + input, "Intel HEX line 1: checksum mismatch",
                       "VASKOR Intel file load failed"}));
}

TEST_F(Pipeline, PlatformErrorsEndTheConversionWithTheLinesSoFar) {
  struct Case {
    const char* name;
    std::string file;
    std::string content;  // empty: no file
    std::size_t log_lines;
    Reason reason;
  };
  DataRecord bad_date = make_record();
  test::put_text(bad_date, rec::kAdminDate, "31.04.98");
  const std::string bad_date_bytes(bad_date.begin(), bad_date.end());
  const Case cases[] = {
      {"missing data file", "none.dat", "", 1, Reason::cannot_open},
      {"missing image", "none.bin", "", 1, Reason::cannot_open},
      {"bad hex digit", "bad.int", ":0200000XABCD86\r\n:00000001FF\r\n", 1, Reason::bad_hex_digit},
      // The .bin and .int written before the printout are not replaced.
      {"impossible date", "date.dat", bad_date_bytes, 5, Reason::bad_date},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    if (!c.content.empty()) test::write_file(dir.file(c.file), c.content);
    log_.clear();
    const FileConversion result = convert_file(dir.file(c.file), converter_outputs(), true, &log_, context_);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.stopped.reason, c.reason);
    EXPECT_EQ(log_.size(), c.log_lines);
    EXPECT_EQ(test::folder_names(dir.path()).size(), c.content.empty() ? 0u : 1u);
  }
  EXPECT_EQ(log_.back(), "No output of " + log_.front().substr(14) + " was replaced");
}

// On a disk with room for the new .bin and .int but not for the .txt, no
// output is replaced: the old ones, of another band, stay together, the log
// ends by saying so and the conversion fails.
TEST_F(Pipeline, OutputsOfOneInputAreReplacedAsASet) {
  const std::filesystem::path disk = dir_.path() / "disk";
  std::filesystem::create_directory(disk);
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(make_record(), templates_.view(), image).ok());
  const std::size_t page = 4096;
  const auto pages = [&](std::size_t bytes) { return (bytes + page - 1) / page; };
  const std::size_t room = pages(kEpromSize) + pages(intel_hex_text(image).size());
  const std::string input = (disk / "X.dat").string();
  // 1: as expected; 2..: which check failed.
  const int result = test::run_on_tiny_tmpfs(disk, [&] {
    test::write_bytes(input, make_record());
    for (const char* ext : {".bin", ".int", ".txt"}) test::write_file(with_extension(input, ext), "old");
    struct statvfs fs {};
    if (::statvfs(disk.c_str(), &fs) != 0 || fs.f_bavail < room) return 2;
    test::write_file(disk / "filler", std::string((fs.f_bavail - room) * page, 'f'));
    Log log;
    const FileConversion r = convert_file(input, converter_outputs(), true, &log, context_);
    if (r.ok || !r.stopped.ok()) return 3;
    const Log expected{"Opening file: " + input,
                       "VASKOR Data file load successfull",
                       "Saving \".BIN\" file... successfull",
                       "Saving \".INT\" file... successfull",
                       "",
                       "cannot be written: No space left on device",
                       "Saving \".TXT\" file... failed",
                       "No output of " + input + " was replaced"};
    if (log != expected) return 4;
    for (const char* ext : {".bin", ".int", ".txt"})
      if (test::read_file(with_extension(input, ext)) != "old") return 5;
    return test::folder_names(disk) == std::vector<std::string>{"X.bin", "X.dat", "X.int", "X.txt", "filler"} ? 1 : 6;
  }, std::to_string(64 * page));
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

// An image that an EPROM read would refuse (erased, or an Intel HEX file of
// one record) gives no data file in place of a good one, unless taken as it
// stands.
TEST_F(Pipeline, ImplausibleImageGivesNoDataFileUnlessRaw) {
  EpromImage good{};
  ASSERT_TRUE(build_eprom_image(make_record(), templates_.view(), good).ok());
  EpromImage erased;
  erased.fill(0xFF);
  EpromImage version3 = good;
  version3[0x300] = 0x43;
  struct Case {
    const char* name;
    const char* input;
    std::string bytes;
    bool taken;
    bool raw_taken;  // an erased identification date stops the conversion at the printout
  } cases[] = {
      {"whole image", "x.bin", std::string(good.begin(), good.end()), true, true},
      {"erased image", "x.bin", std::string(erased.begin(), erased.end()), false, false},
      {"version 3", "x.bin", std::string(version3.begin(), version3.end()), false, true},
      // One record at the last byte the record needs: the rest reads erased.
      {"one Intel HEX record", "x.int", ":010CDC000512\n:00000001FF\n", false, false},
  };
  for (const auto& c : cases) {
    for (const bool raw : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (raw ? " --raw" : ""));
      TempFolder dir;
      test::write_file(dir.file(c.input), c.bytes);
      test::write_file(dir.file("x.dat"), "a good data file");
      context_.raw_images = raw;
      context_.raw_hint = " (hint)";
      log_.clear();
      // The data file alone: an erased image has tone system 3, whose
      // template no converter holds.
      const bool taken = raw ? c.raw_taken : c.taken;
      EXPECT_EQ(convert_file(dir.file(c.input), output_bit(Format::data), false, &log_, context_).ok, taken);
      EXPECT_EQ(test::read_file(dir.file("x.dat")) == "a good data file", !taken);
      if (!c.taken && !raw) {
        ASSERT_GE(log_.size(), 4u);
        EXPECT_EQ(log_[2].substr(0, 40), "not a whole radio image: byte 0x300 is 0");
        EXPECT_EQ(log_[2].substr(log_[2].size() - 7), " (hint)");
        EXPECT_EQ(log_[3], "Saving \".DAT\" file... failed");
        EXPECT_EQ(log_.size(), 4u);
        EXPECT_EQ(test::folder_names(dir.path()).size(), 2u);
      }
    }
  }
}

TEST_F(Pipeline, OutputThatCannotBeCreatedIsAnError) {
  const std::string input = dir_.file("X.dat");
  test::write_bytes(input, make_record());
  std::filesystem::create_directory(dir_.file("X.bin"));  // in the way of the output
  EXPECT_FALSE(convert(input));
  EXPECT_EQ(stopped_.reason, Reason::cannot_create);
  EXPECT_EQ(stopped_.error_number, EISDIR);
  EXPECT_EQ(log_.size(), 2u);
  EXPECT_EQ(files(), (std::vector<std::string>{"X.bin", "X.dat"}));  // no temporary file left
}

TEST_F(Pipeline, ExistingOutputsAreReplaced) {
  const std::string input = dir_.file("X.dat");
  test::write_bytes(input, make_record());
  test::write_file(dir_.file("X.bin"), "old");
  test::write_file(dir_.file("X.txt"), "old");
  ASSERT_TRUE(convert(input));
  EXPECT_EQ(test::read_file(dir_.file("X.bin")).size(), kEpromSize);
  EXPECT_NE(test::read_file(dir_.file("X.txt")), "old");
}

}  // namespace
}  // namespace vsk
