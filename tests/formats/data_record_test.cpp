// The converter's 1007-byte data file: loaded byte for byte, what it refuses,
// and saves that replace an old file whole or keep it.
#include "formats/data_record.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

using test::ScratchDir;

DataRecord valid_record() {
  DataRecord r{};
  std::memcpy(r.data(), kDataMagic, 16);
  for (std::size_t i = 16; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i * 7);
  r[rec::kReserved] = 0xFF;
  return r;
}

std::string as_bytes(const DataRecord& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); }

TEST(DataRecord, LoadsAValidFileByteForByte) {
  ScratchDir dir;
  auto good = valid_record();
  test::write_bytes(dir / "a.dat", as_bytes(good));
  DataRecord r;
  r.fill(0x55);
  ASSERT_TRUE(load_data_file(dir / "a.dat", r).ok());
  EXPECT_EQ(r, good);
  // A longer file is read up to its first 1007 bytes.
  test::write_bytes(dir / "b.dat", as_bytes(good) + "trailing");
  ASSERT_TRUE(load_data_file(dir / "b.dat", r).ok());
  EXPECT_EQ(r, good);
}

TEST(DataRecord, RefusesWhatTheConverterCannotUse) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    Reason ff_only;     // the window's rule
    Reason ff_or_zero;  // the rule of vsk convert
  };
  auto good = as_bytes(valid_record());
  std::string older = good;
  std::memcpy(older.data(), kOldDataMagic, 16);
  std::string reserved_zero = good;
  reserved_zero[rec::kReserved] = 0;
  std::string reserved_other = good;
  reserved_other[rec::kReserved] = 0x42;
  const Case cases[] = {
      {"short by one", good.substr(0, kDataFileSize - 1), Reason::too_short, Reason::too_short},
      {"900 bytes", good.substr(0, 900), Reason::too_short, Reason::too_short},
      {"empty", "", Reason::unknown_version, Reason::unknown_version},
      {"older version", older, Reason::unknown_version, Reason::unknown_version},
      {"reserved byte 0x00", reserved_zero, Reason::reserved_byte, Reason::none},
      {"reserved byte 0x42", reserved_other, Reason::reserved_byte, Reason::reserved_byte},
  };
  for (const auto& c : cases) {
    test::write_bytes(dir / "x.dat", c.bytes);
    DataRecord r;
    EXPECT_EQ(load_data_file(dir / "x.dat", r, ReservedRule::ff_only).reason, c.ff_only) << c.what;
    EXPECT_EQ(load_data_file(dir / "x.dat", r, ReservedRule::ff_or_zero).reason, c.ff_or_zero) << c.what;
  }
  DataRecord r;
  const Outcome missing = load_data_file(dir / "missing.dat", r);
  EXPECT_EQ(missing.reason, Reason::cannot_open);
  EXPECT_EQ(missing.error_number, ENOENT);
}

TEST(DataRecord, SaveWritesAllBytesAndReplacesAnOldFile) {
  ScratchDir dir;
  test::write_bytes(dir / "a.dat", "old content");
  auto good = valid_record();
  ASSERT_TRUE(save_data_file(dir / "a.dat", good).ok());
  EXPECT_EQ(test::read_bytes(dir / "a.dat"), as_bytes(good));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.dat"});
}

TEST(DataRecord, FailedSaveKeepsTheGoodFile) {
  ScratchDir dir;
  auto first = valid_record();
  ASSERT_TRUE(save_data_file(dir / "a.dat", first).ok());
  auto second = first;
  second[500] ^= 0xFF;
  {
    test::FileSizeLimit full(512);  // the disk fills up half way
    EXPECT_EQ(save_data_file(dir / "a.dat", second).reason, Reason::cannot_write);
  }
  EXPECT_EQ(test::read_bytes(dir / "a.dat"), as_bytes(first));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.dat"});

  std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
  int saved = test::run_unprivileged([&] { return save_data_file(dir / "a.dat", second).ok() ? 1 : 0; });
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(test::read_bytes(dir / "a.dat"), as_bytes(first));
  EXPECT_EQ(save_data_file(dir / "no-such-folder" / "a.dat", second).reason, Reason::cannot_create);
}

TEST(AtomicFile, KeepsTheModeOfAnExistingFile) {
  ScratchDir dir;
  test::write_bytes(dir / "f", "x");
  std::filesystem::permissions(dir / "f", std::filesystem::perms(0640));
  const char bytes[] = "new";
  ASSERT_TRUE(write_file_atomically(dir / "f", std::span<const char>(bytes, 3)).ok());
  EXPECT_EQ(std::filesystem::status(dir / "f").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(test::read_bytes(dir / "f"), "new");
  const Outcome o = write_file_atomically(dir / "sub" / "f", std::span<const char>(bytes, 3));
  EXPECT_EQ(o.reason, Reason::cannot_create);
  EXPECT_EQ(o.error_number, ENOENT);
}

}  // namespace
}  // namespace vsk
