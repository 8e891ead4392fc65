#include "formats/data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "formats/file_messages.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "support/feedback_log.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

class DataFile : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  WorkingData data;
  test::FeedbackLog feedback;

  // A working image whose every byte says where it is.
  static WorkingImage numbered() {
    WorkingImage im;
    for (std::size_t i = 0; i < im.size(); ++i) im[i] = static_cast<std::uint8_t>((i * 31) >> 3);
    return im;
  }
  static std::string bytes_of(const DataRecord& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); }
  std::string current_file() const { return bytes_of(data_file_bytes(numbered())); }
  // The same parameter set as an older-version file: no type byte.
  std::string older_file() const {
    std::string f = current_file();
    std::memcpy(f.data(), kOldDataMagic, 16);
    f.erase(rec::kTypeByte, 1);
    return f;
  }
  int read(const std::string& file_bytes) {
    test::write_bytes(dir / "p.dat", file_bytes);
    return read_data_file(dir / "p.dat", data, feedback);
  }
};

TEST_F(DataFile, LayoutOfAWrittenFile) {
  data.image = numbered();
  ASSERT_EQ(write_data_file(dir / "p.dat", data, feedback), 0);
  const std::string f = test::read_bytes(dir / "p.dat");
  ASSERT_EQ(f.size(), kDataFileSize);
  EXPECT_EQ(f.substr(0, 16), "VASKOR-1.21.FILE");
  struct Span {
    std::size_t file_at, image_at, size;
  };
  const Span spans[] = {{16, 768, 256}, {272, 1907, 10}, {282, 2076, 2}, {284, 2401, 2}, {286, 3292, 1}, {287, 4096, 720}};
  for (auto s : spans)
    for (std::size_t i = 0; i < s.size; ++i)
      ASSERT_EQ(static_cast<std::uint8_t>(f[s.file_at + i]), data.image[s.image_at + i]) << s.file_at + i;
  EXPECT_TRUE(feedback.calls.empty());
}

TEST_F(DataFile, FreshImageSavesZerosInTheReservedBytes) {
  ASSERT_EQ(write_data_file(dir / "p.dat", data, feedback), 0);
  const std::string f = test::read_bytes(dir / "p.dat");
  EXPECT_EQ(f.substr(993), std::string(14, '\0'));
  // The converter refuses it; the editor reads it back.
  DataRecord r;
  EXPECT_FALSE(load_data_file(dir / "p.dat", r));
  EXPECT_EQ(read_data_file(dir / "p.dat", data, feedback), 0);
}

TEST_F(DataFile, ReadsBothVersions) {
  data.image.fill(0xEE);
  ASSERT_EQ(read(current_file()), 0);
  WorkingImage expected = numbered();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const bool carried = (i >= 768 && i < 1024) || (i >= 1907 && i < 1917) || i == 2076 || i == 2077 || i == 2401 ||
                         i == 2402 || i == 3292 || i >= 4096;
    if (!carried) expected[i] = 0xEE;
  }
  EXPECT_EQ(data.image, expected);

  // The older file has no type byte: 3292 keeps its value, the tail comes from offset 286.
  data.image.fill(0xEE);
  ASSERT_EQ(read(older_file()), 0);
  expected[3292] = 0xEE;
  EXPECT_EQ(data.image, expected);
  EXPECT_TRUE(feedback.calls.empty());
}

TEST_F(DataFile, RefusesAndLeavesTheImageAlone) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const std::string cur = current_file();
  const std::string old = older_file();
  const Case cases[] = {
      {"unknown magic", "VASKOR-1.3.FILE " + cur.substr(16), unknown_version_text()},
      {"empty file", "", unknown_version_text()},
      {"shorter than the magic", "VASKOR-1.21", unknown_version_text()},
      {"magic only", cur.substr(0, 16), too_short_text()},
      {"900 bytes", cur.substr(0, 900), too_short_text()},
      {"current version of older length", cur.substr(0, kOldDataFileSize), too_short_text()},
      {"older version cut by one", old.substr(0, kOldDataFileSize - 1), too_short_text()},
  };
  for (const auto& c : cases) {
    data.image.fill(0x5A);
    feedback.calls.clear();
    EXPECT_EQ(read(c.bytes), -1) << c.what;
    EXPECT_TRUE(std::all_of(data.image.begin(), data.image.end(), [](auto b) { return b == 0x5A; })) << c.what;
    EXPECT_EQ(feedback.calls, test::error_report(cp437_to_utf8(c.text), false)) << c.what;
  }
}

TEST_F(DataFile, MissingFileIsReported) {
  data.image.fill(0x5A);
  EXPECT_EQ(read_data_file(dir / "none.dat", data, feedback), -1);
  EXPECT_EQ(feedback.calls, test::error_report(cp437_to_utf8(cannot_open_text()), true));
  EXPECT_EQ(data.image[768], 0x5A);
  feedback.calls.clear();
  EXPECT_EQ(read_data_file(dir.path(), data, feedback), -1);  // a folder
  EXPECT_EQ(feedback.calls, test::error_report(cp437_to_utf8(cannot_open_text()), true));
}

TEST_F(DataFile, FailedWritesReportAndKeepTheGoodFile) {
  data.image = numbered();
  ASSERT_EQ(write_data_file(dir / "p.dat", data, feedback), 0);
  const std::string good = test::read_bytes(dir / "p.dat");
  data.image.fill(0x11);
  {
    test::FileSizeLimit full(600);
    EXPECT_EQ(write_data_file(dir / "p.dat", data, feedback), -1);
  }
  EXPECT_EQ(feedback.calls, test::error_report(cp437_to_utf8(cannot_write_text()), true));
  EXPECT_EQ(test::read_bytes(dir / "p.dat"), good);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"p.dat"});

  std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
  const int result = test::run_unprivileged([&] {
    test::FeedbackLog child;
    int r = write_data_file(dir / "p.dat", data, child);
    return r == -1 && child.calls == test::error_report(cp437_to_utf8(cannot_open_text()), true) ? 1 : 0;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(test::read_bytes(dir / "p.dat"), good);

  feedback.calls.clear();
  EXPECT_EQ(write_data_file(dir / "missing-folder" / "p.dat", data, feedback), -1);
  EXPECT_EQ(feedback.calls, test::error_report(cp437_to_utf8(cannot_open_text()), true));
}

TEST_F(DataFile, FullDiskKeepsTheGoodFile) {
  std::filesystem::create_directory(dir / "disk");
  const auto disk = dir / "disk";
  data.image = numbered();
  // 1: all as expected; 2..5: which step went wrong.
  const int result = test::run_on_tiny_tmpfs(disk, [&] {
    test::FeedbackLog log;
    if (write_data_file(disk / "p.dat", data, log) != 0) return 2;
    const std::string good = test::read_bytes(disk / "p.dat");
    // Fill the rest of the disk.
    {
      std::ofstream filler(disk / "filler", std::ios::binary);
      const std::string block(512, 'x');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
      }
    }
    WorkingData other;
    other.image.fill(0x11);
    if (write_data_file(disk / "p.dat", other, log) != -1) return 3;
    if (log.calls != test::error_report(cp437_to_utf8(cannot_write_text()), true)) return 4;
    if (test::read_bytes(disk / "p.dat") != good) return 5;
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(disk)) files += e.is_regular_file() ? 1 : 0;
    return files == 2 ? 1 : 6;
  });
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace vsk
