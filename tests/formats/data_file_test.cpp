// The editor's data file: its layout, both versions read, the files refused,
// and failed writes that keep the good file.
#include "formats/data_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "model/working_data.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

class DataFile : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  WorkingData data;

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
  Outcome read(const std::string& file_bytes) {
    test::write_bytes(dir / "p.dat", file_bytes);
    return read_data_file(dir / "p.dat", data);
  }
};

TEST_F(DataFile, LayoutOfAWrittenFile) {
  data.image = numbered();
  ASSERT_TRUE(write_data_file(dir / "p.dat", data).ok());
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
}

TEST_F(DataFile, FreshImageSavesZerosInTheReservedBytes) {
  ASSERT_TRUE(write_data_file(dir / "p.dat", data).ok());
  const std::string f = test::read_bytes(dir / "p.dat");
  EXPECT_EQ(f.substr(993), std::string(14, '\0'));
  // The converter refuses it; the editor reads it back.
  DataRecord r;
  EXPECT_EQ(load_data_file(dir / "p.dat", r).reason, Reason::reserved_byte);
  EXPECT_TRUE(read_data_file(dir / "p.dat", data).ok());
}

TEST_F(DataFile, ReadsBothVersions) {
  data.image.fill(0xEE);
  ASSERT_TRUE(read(current_file()).ok());
  WorkingImage expected = numbered();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const bool carried = (i >= 768 && i < 1024) || (i >= 1907 && i < 1917) || i == 2076 || i == 2077 || i == 2401 ||
                         i == 2402 || i == 3292 || i >= 4096;
    if (!carried) expected[i] = 0xEE;
  }
  EXPECT_EQ(data.image, expected);

  // The older file has no type byte: 3292 keeps its value, the tail comes from offset 286.
  data.image.fill(0xEE);
  ASSERT_TRUE(read(older_file()).ok());
  expected[3292] = 0xEE;
  EXPECT_EQ(data.image, expected);
}

TEST_F(DataFile, RefusesAndLeavesTheImageAlone) {
  struct Case {
    const char* what;
    std::string bytes;
    Reason reason;
  };
  const std::string cur = current_file();
  const std::string old = older_file();
  const Case cases[] = {
      {"unknown magic", "VASKOR-1.3.FILE " + cur.substr(16), Reason::unknown_version},
      {"empty file", "", Reason::unknown_version},
      {"shorter than the magic", "VASKOR-1.21", Reason::unknown_version},
      {"magic only", cur.substr(0, 16), Reason::too_short},
      {"900 bytes", cur.substr(0, 900), Reason::too_short},
      {"current version of older length", cur.substr(0, kOldDataFileSize), Reason::too_short},
      {"older version cut by one", old.substr(0, kOldDataFileSize - 1), Reason::too_short},
  };
  for (const auto& c : cases) {
    data.image.fill(0x5A);
    const Outcome o = read(c.bytes);
    EXPECT_EQ(o.reason, c.reason) << c.what;
    EXPECT_EQ(o.path, dir / "p.dat") << c.what;
    EXPECT_TRUE(std::all_of(data.image.begin(), data.image.end(), [](auto b) { return b == 0x5A; })) << c.what;
  }
}

TEST_F(DataFile, MissingFileOrAFolderCannotBeOpened) {
  data.image.fill(0x5A);
  const Outcome missing = read_data_file(dir / "none.dat", data);
  EXPECT_EQ(missing.reason, Reason::cannot_open);
  EXPECT_EQ(missing.error_number, ENOENT);
  EXPECT_EQ(missing.path, dir / "none.dat");
  EXPECT_EQ(data.image[768], 0x5A);
  const Outcome folder = read_data_file(dir.path(), data);
  EXPECT_EQ(folder.reason, Reason::cannot_open);
  EXPECT_EQ(folder.error_number, EISDIR);
}

TEST_F(DataFile, FailedWritesReportAndKeepTheGoodFile) {
  data.image = numbered();
  ASSERT_TRUE(write_data_file(dir / "p.dat", data).ok());
  const std::string good = test::read_bytes(dir / "p.dat");
  data.image.fill(0x11);
  {
    test::FileSizeLimit full(600);
    const Outcome o = write_data_file(dir / "p.dat", data);
    EXPECT_EQ(o.reason, Reason::cannot_write);
    EXPECT_EQ(o.error_number, EFBIG);
  }
  EXPECT_EQ(test::read_bytes(dir / "p.dat"), good);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"p.dat"});

  std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
  const int result = test::run_unprivileged([&] {
    const Outcome o = write_data_file(dir / "p.dat", data);
    return o.reason == Reason::cannot_create && o.error_number == EACCES ? 1 : 0;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(test::read_bytes(dir / "p.dat"), good);

  const Outcome o = write_data_file(dir / "missing-folder" / "p.dat", data);
  EXPECT_EQ(o.reason, Reason::cannot_create);
  EXPECT_EQ(o.error_number, ENOENT);
}

TEST_F(DataFile, FullDiskKeepsTheGoodFile) {
  std::filesystem::create_directory(dir / "disk");
  const auto disk = dir / "disk";
  data.image = numbered();
  // 1: all as expected; 2..5: which step went wrong.
  const int result = test::run_on_tiny_tmpfs(disk, [&] {
    if (!write_data_file(disk / "p.dat", data).ok()) return 2;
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
    const Outcome full = write_data_file(disk / "p.dat", other);
    if (full.ok()) return 3;
    if (full.reason != Reason::cannot_write || full.error_number != ENOSPC) return 4;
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
