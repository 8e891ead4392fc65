// Motorola S-record files: the records we write, the faults the reader
// refuses with their line, and srec_cat reading what we write and writing
// what we read.
#include "formats/srec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "model/working_image.h"
#include "support/srec_cat.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Parsed {
  std::vector<std::uint8_t> image;
  Outcome outcome;
};
Parsed parse(std::string_view text) {
  Parsed p;
  p.outcome = parse_srec(text, p.image);
  return p;
}

// A 4096-byte image with every byte value and no run of 0xFF at its end.
std::vector<std::uint8_t> pattern_image() {
  std::vector<std::uint8_t> image(kEpromSize);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8));
  image.back() = 0x5A;
  return image;
}

// The checksums below are worked by hand: the ones' complement of the low
// byte of count + address bytes + data bytes.
TEST(SrecWriter, RecordsOfASmallImage) {
  const std::vector<std::uint8_t> image{0x01, 0x02, 0x03};
  // S1: 06 + 00 + 00 + 01 + 02 + 03 = 0x0C, so 0xF3; S5 counts one record:
  // 03 + 00 + 01 = 0x04, so 0xFB; S9: 03 + 00 + 00, so 0xFC. The header holds
  // "vaskor": 09 + 76 61 73 6B 6F 72 = 0x29F, so 0x60.
  EXPECT_EQ(srec_text(image), "S00900007661736B6F7260\nS1060000010203F3\nS5030001FB\nS9030000FC\n");
  // Three address bytes: S2 07 + 00 00 00 + 01 02 03 = 0x0D, so 0xF2; S8 04, so 0xFB.
  EXPECT_EQ(srec_text(image, SrecAddress::three_bytes),
            "S00900007661736B6F7260\nS207000000010203F2\nS5030001FB\nS804000000FB\n");
}

TEST(SrecWriter, AnImageIs128RecordsOf32BytesAndTheNameChoosesTheAddressWidth) {
  const std::vector<std::uint8_t> image = pattern_image();
  std::string text;
  write_srec(image, "chip.S19", text);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto nl = text.find('\n', at);
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(lines.size(), 1 + 128 + 2u);
  EXPECT_EQ(lines[1].substr(0, 8), "S1230000");
  EXPECT_EQ(lines[128].substr(0, 8), "S1230FE0");
  EXPECT_EQ(lines[128].size(), 4 + 2 * 0x23u);  // type, count, then 0x23 bytes
  EXPECT_EQ(lines[129], "S50300807C");  // 128 records: 03 + 00 + 80, so 0x7C
  EXPECT_EQ(lines[130], "S9030000FC");
  write_srec(image, "chip.s28", text);
  EXPECT_THAT(text, HasSubstr("\nS224000000"));
  EXPECT_TRUE(text.ends_with("S50300807C\nS804000000FB\n"));
  write_srec(image, "chip.MOT", text);
  EXPECT_TRUE(text.ends_with("S9030000FC\n"));
}

TEST(SrecReader, ReadsWhatItWritesAndWhatOtherWritersWrite) {
  const std::vector<std::uint8_t> image = pattern_image();
  EXPECT_EQ(parse(srec_text(image)).image, image);
  EXPECT_EQ(parse(srec_text(image, SrecAddress::three_bytes)).image, image);
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::uint8_t> image;
  } cases[] = {
      {"lower-case digits, CR LF", "S1050000abcd82\r\nS9030000fc\r\n", {0xAB, 0xCD}},
      {"records out of order, a gap erased", "S1050004ABCD7E\nS1040000EE0D\nS9030000FC\n",
       {0xEE, 0xFF, 0xFF, 0xFF, 0xAB, 0xCD}},
      {"four address bytes (S3) and an S7 end", "S30700000001ABCD7F\nS70500000000FA\n", {0xFF, 0xAB, 0xCD}},
      {"a count record and no end", "S0030000FC\nS1050000ABCD82\nS5030001FB\n", {0xAB, 0xCD}},
      {"an S6 count", "S1050000ABCD82\nS604000001FA\nS9030000FC\n", {0xAB, 0xCD}},
      {"blank lines, and text after the end", "\n  S1050000ABCD82  \n\nS9030000FC\ngarbage\n", {0xAB, 0xCD}},
      {"a header between the records", "S1040000AB50\nS0030000FC\nS1040001CD2D\nS9030000FC", {0xAB, 0xCD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = parse(c.text);
    EXPECT_TRUE(p.outcome.ok()) << p.outcome.where << ": " << p.outcome.detail;
    EXPECT_EQ(p.image, c.image);
  }
}

TEST(SrecReader, FaultsAreRefusedNamingTheLine) {
  struct Case {
    const char* name;
    std::string text;
    Reason reason;
    const char* words;  // where: detail
  } cases[] = {
      {"bad checksum", "S1050000ABCD83\nS9030000FC\n", Reason::malformed,
       "S-record line 1: checksum mismatch (the record holds 0x83, its bytes give 0x82)"},
      {"bad digit", "S1050000ABCD82\nS10500G2ABCD7A\nS9030000FC\n", Reason::bad_hex_digit,
       "S-record line 2: 'G' at column 7 is not a hexadecimal digit"},
      {"a control byte", "S1050000AB\x01" "D7C\nS9030000FC\n", Reason::bad_hex_digit,
       "S-record line 1: byte 0x01 at column 11 is not a hexadecimal digit"},
      {"truncated", "S1050000ABCD\nS9030000FC\n", Reason::malformed, "S-record line 1: the record is truncated"},
      {"no count", "S1\nS9030000FC\n", Reason::malformed, "S-record line 1: the record is truncated"},
      {"longer than its count", "S1050000ABCD8200\nS9030000FC\n", Reason::malformed,
       "S-record line 1: the record is longer than its byte count"},
      {"count below its address", "S102000000\nS9030000FC\n", Reason::malformed,
       "S-record line 1: the byte count 0x02 leaves no room for the 2 address bytes and the checksum of an S1 record"},
      {"reserved type", "S4050000ABCD82\nS9030000FC\n", Reason::malformed, "S-record line 1: unknown record type S4"},
      {"a type that is no digit", "SX050000ABCD82\n", Reason::malformed, "S-record line 1: unknown record type SX"},
      {"no record mark", "S1050000ABCD82\n:00000001FF\n", Reason::malformed,
       "S-record line 2: a record must start with 'S'"},
      {"beyond the image", "S1051000ABCD72\nS9030000FC\n", Reason::malformed,
       "S-record line 1: data beyond the 4096-byte image"},
      {"crossing the end", "S1050FFFABCD74\nS9030000FC\n", Reason::malformed, "S-record line 1: data beyond"},
      {"beyond 16 bits", "S206010000ABCD80\nS9030000FC\n", Reason::malformed, "S-record line 1: data beyond"},
      {"overlapping records", "S1050000ABCD82\n\nS1050001EF0109\nS9030000FC\n", Reason::malformed,
       "S-record line 3: the record at 0x0001-0x0002 overlaps 0x0001 of line 1"},
      {"wrong count", "S1050000ABCD82\nS5030002FA\nS9030000FC\n", Reason::malformed,
       "S-record line 2: the count record says 2 data records, 1 came before it"},
      {"data in a count record", "S1050000ABCD82\nS5040001AB4F\nS9030000FC\n", Reason::malformed,
       "S-record line 2: a count record holds no data"},
      {"data in an end record", "S1050000ABCD82\nS9040000AB50\n", Reason::malformed,
       "S-record line 2: an end record holds no data"},
      {"cut after a data record", "S0030000FC\nS1050000ABCD82\n", Reason::malformed,
       "S-record: neither an end record (S9, S8, S7) nor a count record (S5, S6) follows the last data record"},
      {"a header only", "S00900007661736B6F7260\nS9030000FC\n", Reason::malformed, "S-record: no data record"},
      {"empty", "", Reason::malformed, "S-record: no data record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.outcome.reason, c.reason);
    EXPECT_THAT(p.outcome.where + ": " + p.outcome.detail, ::testing::StartsWith(c.words));
    EXPECT_TRUE(p.image.empty());
  }
}

TEST(SrecReader, TellsItsTextByItsFirstRecord) {
  EXPECT_TRUE(looks_like_srec("S00900007661736B6F7260\nS1", 100));
  EXPECT_TRUE(looks_like_srec("\r\n  S1050000ABCD82", 100));
  EXPECT_FALSE(looks_like_srec("Serial number 12", 100));
  EXPECT_FALSE(looks_like_srec(":00000001FF", 100));
  EXPECT_FALSE(looks_like_srec(std::string("S1\0\0", 4), 4096));  // bytes no text holds
}

// srec_cat, an independent implementation, against ours. Skipped only where
// it is not installed; the test command installs it.
class SrecCat : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::srec_cat().empty()) GTEST_SKIP() << test::kNoSrecCat;
    std::string pattern = (fs::temp_directory_path() / "vsk-srec-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    image_ = pattern_image();
    write("image.bin", std::string(image_.begin(), image_.end()));
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void write(const char* name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
  std::string read(const char* name) { return test::slurp(dir_ / name); }
  test::RunResult srec_cat(std::vector<std::string> args) { return test::run_srec_cat(args, dir_); }

  fs::path dir_;
  std::vector<std::uint8_t> image_;
};

TEST_F(SrecCat, WritesOurTextByteForByte) {
  for (const char* width : {"2", "3"}) {
    SCOPED_TRACE(width);
    const auto r = srec_cat({"image.bin", "-binary", "-header", "vaskor", "-execution-start-address=0", "-o",
                             "theirs.srec", "-address-length=" + std::string(width)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("theirs.srec"),
              srec_text(image_, std::string(width) == "2" ? SrecAddress::two_bytes : SrecAddress::three_bytes));
  }
}

TEST_F(SrecCat, ReadsWhatWeWrite) {
  for (const char* name : {"ours.s19", "ours.s28"}) {
    SCOPED_TRACE(name);
    std::string text;
    write_srec(image_, name, text);
    write(name, text);
    // srec_cat checks every checksum and the count record as it reads.
    const auto r = srec_cat({name, "-o", "back.bin", "-binary"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read("back.bin"), std::string(image_.begin(), image_.end()));
  }
}

TEST_F(SrecCat, WeReadWhatItWrites) {
  struct Case {
    const char* name;
    std::vector<std::string> options;  // after the input
  } cases[] = {
      {"its defaults: its own header, a count and no end", {}},
      {"16 bytes a record", {"-obs=16"}},
      {"S2 records", {"-address-length=3"}},
      {"S3 records and an S7 end", {"-address-length=4", "-execution-start-address=0"}},
      {"CR LF line ends", {"-line-termination=crlf"}},
      {"no count record, an end", {"-disable=data-count", "-execution-start-address=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"image.bin", "-binary", "-o", "theirs.srec"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = srec_cat(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Parsed p = parse(read("theirs.srec"));
    EXPECT_TRUE(p.outcome.ok()) << p.outcome.where << ": " << p.outcome.detail;
    EXPECT_EQ(p.image, image_);
  }
  // Trailing erased bytes left out: the image ends where the data does.
  std::vector<std::uint8_t> erased_tail = image_;
  std::fill(erased_tail.begin() + 0xF00, erased_tail.end(), 0xFF);
  write("tail.bin", std::string(erased_tail.begin(), erased_tail.end()));
  ASSERT_EQ(srec_cat({"tail.bin", "-binary", "-crop", "0", "0xF00", "-o", "tail.srec"}).status, 0);
  const Parsed p = parse(read("tail.srec"));
  ASSERT_TRUE(p.outcome.ok()) << p.outcome.detail;
  EXPECT_EQ(p.image, std::vector<std::uint8_t>(erased_tail.begin(), erased_tail.begin() + 0xF00));
}

}  // namespace
}  // namespace vsk
