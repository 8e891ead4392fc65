// The disk stations as folders: file lists, names typed in any case, the
// write test, write protection, free space and the simulated drives.
#include "platform/disk_stations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "model/cp437.h"
#include "platform/settings.h"
#include "platform/station_files.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& p, const std::string& bytes = "x") { test::write_bytes(p, bytes); }

TEST(StationFiles, ListShowsWhatADiskStationCanHoldInByteOrder) {
  test::ScratchDir dir;
  for (const char* name : {"b.dat", "A.DAT", ".gitkeep", "M\xC3\x9CLLER.DAT", "TWELVE_CHARS", "THIRTEEN_CHAR",
                           "EURO\xE2\x82\xAC.DAT", "BAD\xFF.DAT", "TAB\t.DAT", "_LAST"})
    touch(dir / name);
  fs::create_directory(dir / "FOLDER");
  fs::create_symlink(dir / "A.DAT", dir / "LINK.DAT");
  fs::create_symlink(dir / "FOLDER", dir / "DIRLINK");
  // Byte order of the CP437 names: 'A' 0x41 .. 'Z', '_' 0x5F, then lower case.
  const std::vector<std::string> expected{"A.DAT", "LINK.DAT", cp437("MÜLLER.DAT"), "TWELVE_CHARS", "_LAST", "b.dat"};
  EXPECT_EQ(station_file_names(dir.path()), expected);
  EXPECT_TRUE(station_file_names(dir / "missing").empty());
}

TEST(StationFiles, ListKeepsTheFirstThousandNames) {
  test::ScratchDir dir;
  char name[16];
  for (int i = 1004; i >= 0; --i) {
    std::snprintf(name, sizeof name, "F%04d", i);
    touch(dir / name);
  }
  const auto names = station_file_names(dir.path());
  ASSERT_EQ(names.size(), 1000u);
  EXPECT_EQ(names.front(), "F0000");
  EXPECT_EQ(names.back(), "F0999");
}

TEST(StationFiles, ATypedNameFindsItsFileIgnoringCaseOnlyWhenThatIsClear) {
  test::ScratchDir dir;
  touch(dir / "job.dat");
  touch(dir / "Two.dat");
  touch(dir / "TWO.DAT");
  touch(dir / "two.Dat");
  fs::create_directory(dir / "ARCHIV");
  touch(dir / "M\xC3\x9CLLER.DAT");
  EXPECT_EQ(station_file(dir.path(), "JOB.DAT"), dir / "job.dat");
  EXPECT_EQ(station_file(dir.path(), "job.dat"), dir / "job.dat");
  EXPECT_EQ(station_file(dir.path(), "TWO.DAT"), dir / "TWO.DAT");   // the exact one
  EXPECT_EQ(station_file(dir.path(), "two.dAT"), dir / "two.dAT");   // three match: none is meant
  EXPECT_EQ(station_file(dir.path(), "NEW.DAT"), dir / "NEW.DAT");
  EXPECT_EQ(station_file(dir.path(), "archiv"), dir / "archiv");     // folders are no match
  EXPECT_EQ(station_file(dir.path(), cp437("MÜLLER.DAT")), dir / "M\xC3\x9CLLER.DAT");
  for (const char* bad : {"", ".", "..", "../X.DAT", "SUB/X.DAT", "SUB\\X.DAT"})
    EXPECT_EQ(station_file(dir.path(), bad), std::nullopt) << bad;
}

TEST(StationFiles, TheWriteTestNeverCreatesOrEmptiesTheTarget) {
  test::ScratchDir dir;
  touch(dir / "OLD.DAT", "good bytes");
  EXPECT_TRUE(can_replace_file(dir / "OLD.DAT"));
  EXPECT_TRUE(can_replace_file(dir / "NEW.DAT"));
  EXPECT_EQ(test::read_bytes(dir / "OLD.DAT"), "good bytes");
  EXPECT_FALSE(fs::exists(dir / "NEW.DAT"));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"OLD.DAT"});  // no test file left
  fs::create_directory(dir / "FOLDER");
  EXPECT_FALSE(can_replace_file(dir / "FOLDER"));
  EXPECT_FALSE(can_replace_file(dir / "MISSING" / "X.DAT"));
  EXPECT_FALSE(can_read_file(dir / "FOLDER"));
  EXPECT_FALSE(can_read_file(dir / "NEW.DAT"));
  EXPECT_TRUE(can_read_file(dir / "OLD.DAT"));
}

TEST(StationFiles, PermissionsCountAsTheKernelAppliesThem) {
  test::ScratchDir dir;
  fs::create_directory(dir / "closed");
  fs::create_directory(dir / "open");
  fs::permissions(dir / "open", fs::perms(0777));
  touch(dir / "closed" / "OLD.DAT");
  touch(dir / "LOCKED.DAT");
  fs::permissions(dir / "LOCKED.DAT", fs::perms(0444));
  fs::permissions(dir / "closed", fs::perms(0555));
  // 1: as expected; 2..: which answer was wrong.
  const int result = test::run_unprivileged([&] {
    if (can_replace_file(dir / "LOCKED.DAT")) return 2;
    if (can_replace_file(dir / "closed" / "OLD.DAT")) return 3;
    if (!folder_write_protected(dir / "closed")) return 4;
    if (folder_write_protected(dir / "open") || !can_replace_file(dir / "open" / "NEW.DAT")) return 5;
    if (!folder_readable(dir / "closed")) return 6;
    return 1;
  });
  EXPECT_EQ(result, 1);
}

TEST(DiskStations, ReadOnlyFileSystemIsWriteProtected) {
  test::ScratchDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const int result = test::run_on_read_only_tmpfs(disk, [&] { touch(disk / "OLD.DAT"); }, [&] {
    if (!folder_readable(disk)) return 2;
    if (!folder_write_protected(disk)) return 3;
    if (can_replace_file(disk / "OLD.DAT") || can_replace_file(disk / "NEW.DAT")) return 4;
    if (!can_read_file(disk / "OLD.DAT")) return 5;
    return 1;
  });
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

TEST(DiskStations, FreeSpaceInBlocksOfTheFileSystem) {
  test::ScratchDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const int result = test::run_on_tiny_tmpfs(disk, [&] {
    auto before = folder_free_space(disk);
    if (!before || before->block_size == 0) return 2;
    // 8 KiB in blocks of the file system.
    if (before->free_blocks * before->block_size != 8192) return 3;
    touch(disk / "ONE", std::string(before->block_size, 'x'));
    auto after = folder_free_space(disk);
    if (!after || after->free_blocks != before->free_blocks - 1) return 4;
    // Full is no write protection.
    touch(disk / "REST", std::string(after->free_blocks * after->block_size, 'x'));
    if (folder_free_space(disk)->free_blocks != 0) return 5;
    if (folder_write_protected(disk)) return 6;
    return 1;
  });
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

TEST(DiskStations, FolderStationsAreTheSettingsFolders) {
  test::ScratchDir dir;
  Settings settings;
  FolderStations stations(settings);
  settings.station_a = dir / "a";
  settings.station_b = dir / "b";
  settings.station_c = dir.path();
  // The settings are read at each call.
  EXPECT_EQ(stations.folder(0), dir / "a");
  EXPECT_EQ(stations.folder(1), dir / "b");
  EXPECT_EQ(stations.folder(2), dir.path());
  EXPECT_EQ(stations.folder(3), fs::path());
  EXPECT_FALSE(stations.readable(0));  // no such folder: no disk
  EXPECT_TRUE(stations.readable(2));
  EXPECT_FALSE(stations.write_protected(2));
  EXPECT_TRUE(stations.free_space(2).has_value());
  EXPECT_FALSE(stations.free_space(0).has_value());
}

TEST(DiskStations, SimulatedDrivesTellTheirFaultsAndRecordTheChecks) {
  test::ScratchDir dir;
  SimulatedStations sim;
  for (auto& d : sim.drives) d.folder = dir.path();
  sim.drives[0].no_disk = true;
  sim.drives[1].write_protected = true;
  sim.drives[1].space = StationSpace{1, 512};
  EXPECT_FALSE(sim.readable(0));
  EXPECT_TRUE(sim.readable(1));
  EXPECT_TRUE(sim.write_protected(1));
  EXPECT_FALSE(sim.write_protected(2));  // the folder's own answer
  EXPECT_EQ(sim.free_space(1)->free_blocks, 1u);
  EXPECT_EQ(sim.free_space(1)->block_size, 512u);
  EXPECT_EQ(sim.checks, (std::vector<std::string>{"readable 0", "readable 1", "write_protected 1",
                                                  "write_protected 2", "free_space 1", "free_space 1"}));
}

}  // namespace
}  // namespace vsk
