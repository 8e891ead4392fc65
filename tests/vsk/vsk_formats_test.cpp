// The built vsk on the image formats: S-records built, shown, converted and
// read from the EPROM, held against srec_cat; names that say no format.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_vsk.h"
#include "support/srec_cat.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::slurp;
using ::testing::HasSubstr;

constexpr const char* kJob = R"({"band": 1, "channels": [
  {"number": 0, "tx_frequency": "146.01250", "rx_frequency": "146.01250"},
  {"number": 7, "tx_frequency": "150.02500", "rx_frequency": "155.50000", "tx_tone": 4}]})";

class VskFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-formats-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write("job.json", kJob);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
  std::string read(const std::string& name) { return slurp(dir_ / name); }
  test::RunResult vsk(const std::vector<std::string>& args) { return test::run_vsk(args, dir_); }
  test::RunResult build(std::vector<std::string> outputs) {
    std::vector<std::string> args{"build", "job.json", "--templates", test::source_data().string()};
    args.insert(args.end(), outputs.begin(), outputs.end());
    return vsk(args);
  }
  void need_srec_cat() {
    if (test::srec_cat().empty()) GTEST_SKIP() << test::kNoSrecCat;
  }
  test::RunResult srec_cat(const std::vector<std::string>& args) { return test::run_srec_cat(args, dir_); }

  fs::path dir_;
};

// One build writes the image in every format; srec_cat reads our S-records
// into the bytes of the .bin, and its reading of our Intel HEX agrees too.
TEST_F(VskFormats, BuildWritesEveryImageFormatAndSrecCatReadsThem) {
  need_srec_cat();
  const auto r = build({"--bin", "job.bin", "--int", "job.int", "--srec", "job.s19", "--dat", "job.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(build({"--srec", "wide.S28"}).status, 0);
  struct Case {
    const char* file;
    const char* format;
  } cases[] = {{"job.s19", "-motorola"}, {"wide.S28", "-motorola"}, {"job.int", "-intel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto back = srec_cat({c.file, c.format, "-o", "back.bin", "-binary"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(read("back.bin"), read("job.bin"));
  }
  EXPECT_THAT(read("wide.S28"), HasSubstr("\nS224000000"));
  EXPECT_TRUE(read("wide.S28").ends_with("\nS804000000FB\n"));
}

// What srec_cat writes of our image, vsk shows as that image and converts
// back into the same .bin and .int, byte for byte.
TEST_F(VskFormats, SrecCatsRecordsShowAndConvertAsTheImage) {
  need_srec_cat();
  ASSERT_EQ(build({"--bin", "job.bin", "--int", "job.int"}).status, 0);
  ASSERT_EQ(srec_cat({"job.bin", "-binary", "-o", "theirs.mot", "-obs=16"}).status, 0);
  const auto shown = vsk({"show", "--json", "theirs.mot"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, vsk({"show", "--json", "job.bin"}).out);
  const auto converted = vsk({"convert", "theirs.mot"});
  ASSERT_EQ(converted.status, 0) << converted.out << converted.err;
  EXPECT_THAT(converted.out, HasSubstr("VASKOR S-record file load successfull\n"));
  EXPECT_EQ(read("theirs.bin"), read("job.bin"));
  EXPECT_EQ(read("theirs.int"), read("job.int"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "theirs.dat"));
  EXPECT_FALSE(fs::exists(dir_ / "theirs.s19"));  // the converter writes the formats the window writes
}

// An EPROM burnt from the S-records and read back into S-records: the same
// text as the build's, and srec_cat's .bin of it is the built one.
TEST_F(VskFormats, AnEpromReadsIntoSRecords) {
  need_srec_cat();
  ASSERT_EQ(build({"--bin", "job.bin", "--srec", "job.s19"}).status, 0);
  // The simulator's chip in the test's folder.
  auto r = vsk({"burn", "job.s19", "--port", "sim:eprom=chip.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = vsk({"read", "--port", "sim:eprom=chip.bin", "-o", "back.s19"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read("back.s19"), read("job.s19"));
  ASSERT_EQ(srec_cat({"back.s19", "-o", "back.bin", "-binary"}).status, 0);
  EXPECT_EQ(read("back.bin"), read("job.bin"));
  r = vsk({"verify", "job.s19", "--port", "sim:eprom=chip.bin"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// A name that says no format is read by its content, and what was taken is
// said: on stderr for an image, in the converter's log for any.
TEST_F(VskFormats, ANameThatSaysNoFormatIsReadByItsContent) {
  ASSERT_EQ(build({"--dat", "TEST1", "--srec", "chip.txt", "--bin", "job.bin"}).status, 0);
  auto r = vsk({"show", "chip.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "vsk: chip.txt: read as an S-record image (its name says no format; it begins with 'S' and a record type)\n");
  r = vsk({"show", "TEST1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  r = vsk({"convert", "TEST1"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("VASKOR")),
            "Opening file: TEST1\nNo extension gives the format; read as Data (it begins with the data file mark)\n");
  EXPECT_EQ(read("TEST1.bin"), read("job.bin"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "TEST1.int"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "TEST1.txt"));
  // A printout's name says what it is: no content is read.
  r = vsk({"convert", "chip.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.out, HasSubstr("Data format could not be determined\nVASKOR Unknown file load failed\n"));
}

}  // namespace
}  // namespace vsk
