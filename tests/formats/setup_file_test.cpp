// The setup record: its words, files shorter or longer than 16 bytes, the
// folder name and the drive codes.
#include "formats/setup_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>


namespace vsk {
namespace {

class SetupFileTest : public ::testing::Test {
 protected:
  // One name per process: CTest runs the cases side by side.
  std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("setup_file_test-" + std::to_string(::getpid()) + ".vsk");
  void write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(SetupFileTest, ReadsTheRecordWithLittleEndianWords) {
  write(std::string("A\0VASKOR\0\0\0\0\0\0\x01\x00", 16));
  SetupRecord s;
  ASSERT_TRUE(read_setup_file(file, s).ok());
  EXPECT_EQ(s.drive_code, 'A');
  EXPECT_STREQ(s.folder.data(), "VASKOR");
  EXPECT_EQ(s.programmer_kind, 1);
  write(std::string("C\0X\0\0\0\0\0\0\0\0\0\0\0\x01\x02", 16));
  ASSERT_TRUE(read_setup_file(file, s).ok());
  EXPECT_EQ(s.programmer_kind, 0x0201);  // not 1: the serial programmer
}

TEST_F(SetupFileTest, ShortFileLeavesTheRestZero) {
  write(std::string("B\0DIR", 5));
  SetupRecord s;
  s.programmer_kind = 7;
  ASSERT_TRUE(read_setup_file(file, s).ok());
  EXPECT_EQ(s.drive_code, 'B');
  EXPECT_STREQ(s.folder.data(), "DIR");
  EXPECT_EQ(s.programmer_kind, 0);
}

// Any other size than 16 is read as far as it goes, and said.
TEST_F(SetupFileTest, OtherSizesAreReadAndTold) {
  struct Case {
    std::string bytes;
    std::uint16_t kind;
    const char* notice;
  } cases[] = {
      {std::string(16, '\0'), 0, ""},
      {"", 0, " has 0 bytes of the 16 of a setup record; the rest counts as zero"},
      {"C", 0, " has 1 byte of the 16 of a setup record; the rest counts as zero"},
      {std::string(14, '\0') + "\x01" + std::string(100000 - 15, 'x'), 0x7801,
       " is longer than the 16 bytes of a setup record; only the first 16 are used"},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    SetupRecord s;
    std::string notice = "left over";
    ASSERT_TRUE(read_setup_file(file, s, &notice).ok());
    EXPECT_EQ(notice, *c.notice ? file.filename().string() + c.notice : "");
    EXPECT_EQ(s.programmer_kind, c.kind);
  }
}

TEST_F(SetupFileTest, FolderNameWithoutNulIsCutAtElevenCharacters) {
  write(std::string("C\0ABCDEFGHIJKL\0\0", 16));
  SetupRecord s;
  ASSERT_TRUE(read_setup_file(file, s).ok());
  EXPECT_STREQ(s.folder.data(), "ABCDEFGHIJK");
  EXPECT_EQ(s.programmer_kind, 0);
}

TEST(SetupRecordDrive, OtherCodesActAsC) {
  struct Case {
    std::uint16_t code;
    char drive;
  } cases[] = {{'A', 'A'}, {'B', 'B'}, {'C', 'C'}, {'a', 'C'}, {'D', 'C'}, {0, 'C'}, {0x4100, 'C'}};
  for (const auto& c : cases) {
    SetupRecord s;
    s.drive_code = c.code;
    EXPECT_EQ(data_drive_letter(s), c.drive) << c.code;
  }
}

TEST_F(SetupFileTest, MissingFileFails) {
  SetupRecord s;
  EXPECT_EQ(read_setup_file(file, s).reason, Reason::cannot_open);
}

}  // namespace
}  // namespace vsk
