// "-" on vsk's command line: the standard input where a command reads one
// file, the standard output for an output; a binary file never goes to a
// terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run_vsk.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::slurp;
using ::testing::HasSubstr;

class VskStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-streams-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy_file(test::source_data() / "hdata2u.nvr", dir_ / "job.dat");
    const auto json = vsk({"show", "--json", "job.dat"});
    ASSERT_EQ(json.status, 0) << json.err;
    std::ofstream(dir_ / "job.json") << json.out;
    const auto built = vsk({"build", "job.json", "--templates", test::source_data().string(), "--bin", "job.bin",
                            "--srec", "job.s19", "--int", "job.int"});
    ASSERT_EQ(built.status, 0) << built.err;
  }
  void TearDown() override { fs::remove_all(dir_); }

  test::RunResult vsk(const std::vector<std::string>& args, const test::Streams& streams = {}) {
    return test::run_program(test::vsk_binary(), args, dir_, {}, streams);
  }
  // vsk with the file as its standard input.
  test::RunResult with_input(const std::string& file, const std::vector<std::string>& args) {
    test::Streams streams;
    streams.in = dir_ / file;
    return vsk(args, streams);
  }
  std::vector<std::string> build(std::vector<std::string> args) {
    args.insert(args.begin(), {"build", "job.json", "--templates", test::source_data().string()});
    return args;
  }

  fs::path dir_;
};

// Each output option of build writes its format to the standard output, the
// bytes its file would hold; two of them cannot share it.
TEST_F(VskStreams, BuildWritesAnyOutputToTheStandardOutput) {
  struct Case {
    const char* option;
    const char* file;
  } cases[] = {{"--bin", "job.bin"}, {"--dat", "job.dat"}, {"--srec", "job.s19"}, {"--int", "job.int"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const auto r = vsk(build({c.option, "-"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (std::string(c.option) == "--dat") {
      EXPECT_EQ(r.out.size(), 1007u);
      EXPECT_EQ(r.out.substr(16, 271), slurp(dir_ / c.file).substr(16, 271));  // the parameter areas
    } else {
      EXPECT_EQ(r.out, slurp(dir_ / c.file));
    }
  }
  // A file beside the standard output: both written.
  auto r = vsk(build({"--bin", "-", "--srec", "again.s19"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, slurp(dir_ / "job.bin"));
  EXPECT_EQ(slurp(dir_ / "again.s19"), slurp(dir_ / "job.s19"));
  r = vsk(build({"--bin", "-", "--dat", "-"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vsk: --dat and --bin both name -\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "-"));
}

// A command that reads one file reads the standard input for "-", and
// takes its format from the content.
TEST_F(VskStreams, ADashReadsTheStandardInput) {
  struct Case {
    const char* input;
    std::vector<std::string> args;
    std::vector<std::string> same_as;  // the same command on the file
  } cases[] = {
      {"job.s19", {"show", "--json", "-"}, {"show", "--json", "job.s19"}},
      {"job.dat", {"show", "-"}, {"show", "job.dat"}},
      {"job.bin", {"channels", "export", "-"}, {"channels", "export", "job.bin"}},
      {"job.s19", {"diff", "-", "job.bin"}, {"diff", "job.s19", "job.bin"}},
      {"job.json", {"build", "-", "--templates", test::source_data().string(), "--bin", "-"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = with_input(c.input, c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    if (c.same_as.empty()) {
      EXPECT_EQ(r.out, slurp(dir_ / "job.bin"));
      continue;
    }
    const auto expected = vsk(c.same_as);
    // A diff names its sides.
    std::string out = r.out;
    if (c.args[0] == "diff") out.replace(out.find("A: standard input"), 17, "A: job.s19");
    EXPECT_EQ(out, expected.out);
  }
  const auto r = with_input("job.s19", {"show", "-"});
  EXPECT_EQ(r.err, "vsk: standard input: read as an S-record image (it begins with 'S' and a record type)\n");
  const auto twice = with_input("job.s19", {"diff", "-", "-"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "vsk: A and B both name the standard input, which is read once\n");
}

// A fleet takes either its base or its table from the standard input (a
// table's channel plans are then named from the current folder); convert
// names its outputs after its inputs and refuses "-".
TEST_F(VskStreams, FleetReadsOneOfItsInputsFromTheStandardInput) {
  std::ofstream(dir_ / "fleet.csv") << "name;id_code\nA;12345\nB;54321\n";
  const std::string templates = test::source_data().string();
  const auto named = vsk({"fleet", "job.json", "fleet.csv", "--templates", templates, "-o", "named"});
  ASSERT_EQ(named.status, 0) << named.err;
  struct Case {
    const char* input;
    std::vector<std::string> inputs;
    const char* out;
  } cases[] = {{"fleet.csv", {"job.json", "-"}, "table"}, {"job.json", {"-", "fleet.csv"}, "base"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> args{"fleet"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    args.insert(args.end(), {"--templates", templates, "-o", c.out});
    const auto r = with_input(c.input, args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* file : {"A.bin", "A.dat", "B.bin", "B.dat", "manifest.csv"})
      EXPECT_EQ(slurp(dir_ / c.out / file), slurp(dir_ / "named" / file)) << file;
  }
  std::ofstream(dir_ / "bad.csv") << "name;id_code\nA;12a45\n";
  const auto bad = with_input("bad.csv", {"fleet", "job.json", "-", "--templates", templates, "-o", "bad"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, ::testing::StartsWith("vsk: standard input: line 2, column 2 (id_code): "));
  EXPECT_FALSE(fs::exists(dir_ / "bad"));
  const auto twice = with_input("job.json", {"fleet", "-", "-", "-o", "twice"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "vsk: BASE and FLEET both name the standard input, which is read once\n");

  const auto convert = with_input("job.dat", {"convert", "job.dat", "-"});
  EXPECT_EQ(convert.status, 2);
  EXPECT_THAT(convert.err, HasSubstr("takes no standard input"));
  EXPECT_FALSE(fs::exists(dir_ / "job.txt"));  // refused before the first file
}

// A data file or an image is binary: refused, before anything is done, on
// a terminal; a text format is written there.
TEST_F(VskStreams, BinaryIsNeverWrittenToATerminal) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  test::Streams terminal;
  terminal.out = ::ptsname(master);
  for (const char* option : {"--bin", "--dat"}) {
    SCOPED_TRACE(option);
    const auto r = vsk(build({option, "-", "--srec", "new.s19"}), terminal);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, ::testing::StartsWith(std::string("vsk: ") + option + " -: "));
    EXPECT_THAT(r.err, HasSubstr("is binary and is not written to a terminal"));
    EXPECT_FALSE(fs::exists(dir_ / "new.s19"));
  }
  ::close(master);
}

}  // namespace
}  // namespace vsk
