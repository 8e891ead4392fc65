// The real `vsk convert` and `winvsk --batch` on files, and Intel HEX
// exchanged with srec_cat both ways.
#include <gtest/gtest.h>

#include <cstdlib>

#include "converter/convert_file.h"
#include "converter/printout.h"
#include "converter/resources.h"
#include "fixtures.h"
#include "formats/intel_hex.h"
#include "vsk/run_vsk.h"

namespace vsk {
namespace {

using test::make_record;
using test::TempFolder;

std::filesystem::path winvsk_binary() { return test::program("winvsk"); }

// The texts the programs read from the settings file in their folder.
void write_settings(const TempFolder& dir) {
  test::write_file(dir.file("vaskor.conf"), "producer = Bench producer\ncontact = Bench contact\n");
}

ConverterContext expected_context() {
  ConverterSettings texts;
  texts.producer = "Bench producer";
  texts.contact = "Bench contact";
  return make_context(texts);
}

// The programs that run the pipeline without a window, and the arguments
// that come before the options.
struct Program {
  std::string name;
  std::vector<std::string> prefix;
  std::filesystem::path binary;
};

Program program_named(const std::string& name) {
  if (name == "vsk") return {name, {"convert"}, test::vsk_binary()};
  return {name, {"--batch"}, winvsk_binary()};
}

class BatchConvert : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_regular_file(program_named(GetParam()).binary)) GTEST_SKIP() << GetParam() << " is not built";
  }

  test::RunResult convert(std::vector<std::string> args, const test::Streams& streams = {}) {
    const Program p = program_named(GetParam());
    args.insert(args.begin(), p.prefix.begin(), p.prefix.end());
    return test::run_program(p.binary, args, dir_.path(), {}, streams);
  }

  TempFolder dir_;
};

TEST_P(BatchConvert, DataFileGivesByteExactOutputs) {
  write_settings(dir_);
  const DataRecord r = make_record(2);
  test::write_bytes(dir_.file("X.dat"), r);
  const auto result = convert({"X.dat"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Opening file: X.dat\nVASKOR Data file load successfull\nSaving \".BIN\" file... successfull\n"
            "Saving \".INT\" file... successfull\n\n");
  EXPECT_EQ(result.err, "");

  const ConverterContext context = expected_context();
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(r, context.templates, image).ok());
  EXPECT_EQ(test::read_file(dir_.file("X.bin")), std::string(image.begin(), image.end()));
  EXPECT_EQ(test::read_file(dir_.file("X.int")), intel_hex_text(image));
  std::vector<std::string> lines;
  ASSERT_TRUE(build_printout(r, builtin_printout(), "Bench contact", lines).ok());
  EXPECT_EQ(test::read_file(dir_.file("X.txt")), join_crlf(lines));
}

// The outputs are made again from their input at will: the system writes
// them back in its own time, unless --sync has each file and the folder
// synced before the program ends.
TEST_P(BatchConvert, SyncsTheOutputsOnlyWhenAsked) {
  write_settings(dir_);
  test::write_bytes(dir_.file("X.dat"), make_record(2));
  const Program p = program_named(GetParam());
  for (const bool sync : {false, true}) {
    std::vector<std::string> args = p.prefix;
    if (sync) args.push_back("--sync");
    args.push_back("X.dat");
    const test::TracedRun traced = test::run_counting_syncs(p.binary, args, dir_.path());
    if (!traced.syncs) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(traced.run.status, 0) << traced.run.err;
    // .bin, .int and .txt, and their folder.
    EXPECT_EQ(*traced.syncs, sync ? 4 : 0) << (sync ? "--sync" : "no --sync");
  }
}

TEST_P(BatchConvert, ImageGivesTheReproducedDataFile) {
  write_settings(dir_);
  const ConverterContext context = expected_context();
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(make_record(1), context.templates, image).ok());
  test::write_bytes(dir_.file("Y.BIN"), image);
  const auto result = convert({"--no-int", "--no-txt", "Y.BIN"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Opening file: Y.BIN\nVASKOR Binary file load successfull\nSaving \".DAT\" file... successfull\n\n");
  EXPECT_EQ(test::folder_names(dir_.path()), (std::vector<std::string>{"Y.BIN", "Y.dat", "vaskor.conf"}));

  DataRecord expected{};
  ASSERT_TRUE(record_from_image(image, context.reproduction, expected).ok());
  EXPECT_EQ(test::read_file(dir_.file("Y.dat")), std::string(expected.begin(), expected.end()));
}

// An image no EPROM read would take gives no data file unless --raw says so.
TEST_P(BatchConvert, ImplausibleImageNeedsRaw) {
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(make_record(1), expected_context().templates, image).ok());
  image[0x300] = 0x40;  // tone system 1, software version 0
  test::write_bytes(dir_.file("Y.bin"), image);
  auto result = convert({"--no-int", "--no-txt", "Y.bin"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "Opening file: Y.bin\nVASKOR Binary file load successfull\n"
            "not a whole radio image: byte 0x300 is 0x40, whose software version 0 is not 1 or 2; --raw converts it "
            "as it stands\nSaving \".DAT\" file... failed\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("Y.dat")));
  result = convert({"--no-int", "--no-txt", "--raw", "Y.bin"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir_.file("Y.dat")));
}

TEST_P(BatchConvert, FailuresGiveStatusOneAndTheNextFileStillRuns) {
  test::write_bytes(dir_.file("good.dat"), make_record(0));
  const auto result = convert({"--no-bin", "--no-int", "--no-txt", "missing.dat", "notes.txt", "good.dat"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "Opening file: missing.dat\n"
            "Opening file: notes.txt\nData format could not be determined\nVASKOR Unknown file load failed\n"
            "Opening file: good.dat\nVASKOR Data file load successfull\n\n");
  EXPECT_EQ(result.err, GetParam() + ": missing.dat: cannot be opened: No such file or directory\n" + GetParam() +
                            ": notes.txt: data format could not be determined\n");
}

// Each conversion that fails is one line on the standard error, naming the
// file and why, whatever becomes of the log on the standard output.
TEST_P(BatchConvert, EachFailureIsOneLineOnTheStandardError) {
  const ConverterContext context = expected_context();
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(make_record(1), context.templates, image).ok());
  EpromImage implausible = image;
  implausible[0x300] = 0x40;  // software version 0
  DataRecord odd = make_record(0);
  odd[rec::kReserved] = 0x42;
  test::write_bytes(dir_.file("short.bin"), std::span(image).first(100));
  test::write_bytes(dir_.file("odd.dat"), odd);
  test::write_bytes(dir_.file("Z.dat"), make_record(3));
  test::write_bytes(dir_.file("blank.bin"), implausible);
  test::write_file(dir_.file("bad.int"), ":0200000001\n:00000001FF\n");
  test::write_file(dir_.file("notes.txt"), "to do\n");
  struct Case {
    const char* file;
    std::string err;  // after "PROGRAM: "
  } cases[] = {
      {"short.bin", "short.bin: shorter than an EPROM image (100 bytes, at least 3293 are needed)"},
      {"odd.dat", std::string("odd.dat: reserved byte 993 is 0x42, ") +
                      (GetParam() == "vsk" ? "neither 0x00 nor 0xFF" : "not 0xFF")},
      {"Z.dat", "Z.dat: no firmware template for tone system 3 (ZVEI II erw) in the converter"},
      {"blank.bin", "blank.bin: not a whole radio image: byte 0x300 is 0x40, whose software version 0 is not 1 or 2; "
                    "--raw converts it as it stands"},
      {"bad.int", "bad.int: Intel HEX line 1: the record is truncated"},
      {"notes.txt", "notes.txt: data format could not be determined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::Streams to_null;
    to_null.out = "/dev/null";
    const auto result = convert({"--no-txt", c.file}, to_null);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, GetParam() + ": " + c.err + "\n");
  }
}

// The editor writes zeros into the reserved bytes of its data files. The
// window's rule takes only 0xFF there; vsk convert, the bridge between the two
// programs, takes both. Either way a refusal says why.
TEST_P(BatchConvert, ReservedByteOfTheEditorsDataFiles) {
  const bool takes_zeros = GetParam() == "vsk";
  DataRecord editors = make_record(0);
  std::fill(editors.begin() + rec::kReserved, editors.end(), 0x00);
  test::write_bytes(dir_.file("E.dat"), editors);
  DataRecord odd = make_record(0);
  odd[rec::kReserved] = 0x42;
  test::write_bytes(dir_.file("O.dat"), odd);

  auto result = convert({"--no-int", "--no-txt", "E.dat"});
  if (takes_zeros) {
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "Opening file: E.dat\nVASKOR Data file load successfull\nSaving \".BIN\" file... successfull\n\n");
  } else {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Opening file: E.dat\nreserved byte 993 is 0x00, not 0xFF: a data file of vaskor, "
                          "which vsk convert takes\nVASKOR Data file load failed\n");
  }
  result = convert({"--no-int", "--no-txt", "O.dat"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, std::string("Opening file: O.dat\nreserved byte 993 is 0x42, ") +
                            (takes_zeros ? "neither 0x00 nor 0xFF" : "not 0xFF") + "\nVASKOR Data file load failed\n");
  EXPECT_EQ(result.err, GetParam() + ": O.dat: reserved byte 993 is 0x42, " +
                            (takes_zeros ? "neither 0x00 nor 0xFF" : "not 0xFF") + "\n");
}

// An image holds no job data: the data file reproduced from it must not
// silently take the place of one that holds other data. vsk convert keeps it
// unless --force is given, and still writes the other outputs; the window
// replaces it, as it always has.
TEST_P(BatchConvert, ExistingDataFileThatDiffers) {
  const bool keeps = GetParam() == "vsk";
  write_settings(dir_);
  const ConverterContext context = expected_context();
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(make_record(1), context.templates, image).ok());
  test::write_bytes(dir_.file("Y.bin"), image);
  test::write_file(dir_.file("Y.dat"), "the customer's job data");

  auto result = convert({"Y.bin"});
  if (keeps) {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "Opening file: Y.bin\nVASKOR Binary file load successfull\n"
              "Y.dat holds other data than the one reproduced from Y.bin; kept (--force replaces it)\n"
              "Saving \".DAT\" file... failed\nSaving \".INT\" file... successfull\n\n");
    EXPECT_EQ(result.err, "vsk: Y.dat holds other data than the one reproduced from Y.bin; kept (--force replaces it)\n");
    EXPECT_EQ(test::read_file(dir_.file("Y.dat")), "the customer's job data");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_.file("Y.int")));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_.file("Y.txt")));
    result = convert({"--force", "Y.bin"});
  }
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(test::read_file(dir_.file("Y.dat")).size(), kDataFileSize);
  // The same data again is no difference.
  if (keeps) {
    EXPECT_EQ(convert({"Y.bin"}).status, 0);
  }
}

// Tone system 3 has no built-in template: the failed .BIN says why.
TEST_P(BatchConvert, ToneSystemWithoutTemplateSaysWhy) {
  test::write_bytes(dir_.file("Z.dat"), make_record(3));
  const auto result = convert({"Z.dat"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Opening file: Z.dat\nVASKOR Data file load successfull\n"
                        "no firmware template for tone system 3 (ZVEI II erw) in the converter\n"
                        "Saving \".BIN\" file... failed\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("Z.bin")));
}

TEST_P(BatchConvert, HelpAndVersion) {
  auto help = convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--no-txt"), std::string::npos) << help.out;
  auto version = convert({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find(VASKOR_VERSION), std::string::npos) << version.out;
}

INSTANTIATE_TEST_SUITE_P(Programs, BatchConvert, ::testing::Values("vsk", "winvsk"),
                         [](const auto& info) { return info.param; });

// srec_cat in `dir` with the given arguments; false when it failed.
bool srec_cat(const TempFolder& dir, const std::string& args) {
  const std::string command = "cd '" + dir.path().string() + "' && srec_cat " + args + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(SrecCat, StandardIntelHexBothWays) {
  if (std::system("command -v srec_cat >/dev/null 2>&1") != 0) GTEST_SKIP() << "srec_cat is not installed";
  TempFolder dir;
  test::TemplateSet templates;
  const DataRecord r = make_record(0);
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(r, templates.view(), image).ok());
  ASSERT_TRUE(save_intel_file(dir.file("X.int"), r, templates.view()).ok());
  ASSERT_TRUE(save_binary_file(dir.file("X.bin"), r, templates.view()).ok());

  // Our .INT read by srec_cat gives the same 4096 bytes.
  ASSERT_TRUE(srec_cat(dir, "X.int -Intel -o back.bin -Binary"));
  EXPECT_EQ(test::read_file(dir.file("back.bin")), std::string(image.begin(), image.end()));

  // srec_cat's Intel HEX of our .BIN loads to the same record.
  DataRecord from_bin{};
  ASSERT_TRUE(load_binary_file(dir.file("X.bin"), test::make_reproduction(), from_bin).ok());
  for (const char* options : {"", " -Output_Block_Size=16"}) {
    SCOPED_TRACE(options);
    ASSERT_TRUE(srec_cat(dir, std::string("X.bin -Binary -o Y.int -Intel") + options));
    DataRecord from_hex{};
    ASSERT_TRUE(load_intel_file(dir.file("Y.int"), test::make_reproduction(), from_hex).ok());
    EXPECT_EQ(from_hex, from_bin);
    std::vector<std::uint8_t> parsed;
    ASSERT_TRUE(parse_intel_hex(test::read_file(dir.file("Y.int")), parsed).ok());
    EXPECT_EQ(parsed, std::vector<std::uint8_t>(image.begin(), image.end()));
  }
}

}  // namespace
}  // namespace vsk
