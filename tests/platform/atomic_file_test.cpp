// Replacing files whole: modes, failures that leave the target, links and
// pipes, sets replaced together, syncs, and stale temporaries cleared.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fs_faults.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

struct AtomicWrite : testing::Test {
  fs::path dir = fs::temp_directory_path() / ("vsk-atomic-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  static mode_t mode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(AtomicWrite, NewFileTakesTheUmaskAndAnExistingOneKeepsItsMode) {
  const mode_t old_mask = ::umask(022);
  const std::string bytes = "abc";
  for (auto durability : {Durability::synced, Durability::unsynced}) {
    const fs::path fresh = dir / "fresh";
    fs::remove(fresh);
    ASSERT_TRUE(write_file_atomically(fresh, bytes, durability).ok());
    EXPECT_EQ(mode_of(fresh), 0644u);
    // Modes the umask gives, takes away from or adds to a new file.
    for (mode_t mode : {0644, 0600, 0664, 0755, 0400}) {
      const fs::path kept = dir / "kept";
      std::ofstream(kept) << "old";
      ::chmod(kept.c_str(), mode);
      ASSERT_TRUE(write_file_atomically(kept, bytes, durability).ok());
      EXPECT_EQ(mode_of(kept), mode) << std::oct << mode;
      EXPECT_EQ(slurp(kept), "abc");
      ::chmod(kept.c_str(), 0644);
      fs::remove(kept);
    }
  }
  ::umask(old_mask);
  // Nothing but the targets is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(AtomicWrite, ThreadsWritingBesideEachOtherGetWholeFilesAndTheirModes) {
  const mode_t old_mask = ::umask(022);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([this, t] {
      const std::string bytes(1000 + t, static_cast<char>('a' + t));
      for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(write_file_atomically(dir / ("f" + std::to_string(t)), bytes, Durability::unsynced).ok());
    });
  }
  for (auto& th : threads) th.join();
  ::umask(old_mask);
  for (int t = 0; t < 8; ++t) {
    const fs::path p = dir / ("f" + std::to_string(t));
    EXPECT_EQ(slurp(p), std::string(1000 + t, static_cast<char>('a' + t)));
    EXPECT_EQ(mode_of(p), 0644u) << p;
  }
}

TEST_F(AtomicWrite, FailureLeavesTheTargetAndNoTemporaryFile) {
  // A target whose folder is missing cannot be written; one that is a folder
  // cannot be replaced.
  EXPECT_EQ(write_file_atomically(dir / "missing" / "x", std::string("abc")).reason, Reason::cannot_create);
  fs::create_directories(dir / "sub");
  EXPECT_EQ(write_file_atomically(dir / "sub", std::string("abc")).reason, Reason::cannot_create);
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
}

// A link is written through to the file it leads to and stays a link; a
// named pipe (like a device) is never replaced by a file.
TEST_F(AtomicWrite, LinksAreWrittenThroughAndPipesAreRefused) {
  fs::create_directories(dir / "jobs");
  std::ofstream(dir / "jobs" / "real.dat") << "old";
  fs::create_symlink("jobs/real.dat", dir / "current.dat");          // relative, into another folder
  fs::create_symlink(dir / "current.dat", dir / "chain.dat");        // absolute, to a link
  fs::create_symlink("jobs/new.dat", dir / "dangling.dat");          // to a file yet to be made
  struct Case {
    const char* name;
    fs::path link, end;
  } cases[] = {{"relative link", dir / "current.dat", dir / "jobs" / "real.dat"},
               {"link to a link", dir / "chain.dat", dir / "jobs" / "real.dat"},
               {"dangling link", dir / "dangling.dat", dir / "jobs" / "new.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = std::string("new through ") + c.name;
    ASSERT_TRUE(write_file_atomically(c.link, bytes).ok());
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(slurp(c.end), bytes);
  }
  // Stale temporaries beside the end of a link are found as well.
  const std::vector<fs::path> linked{dir / "current.dat"};
  EXPECT_EQ(remove_stale_temporaries(linked), 0u);

  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("pipe", dir / "to-pipe");
  for (const char* name : {"pipe", "to-pipe"}) {
    SCOPED_TRACE(name);
    const Outcome o = write_file_atomically(dir / name, std::string("abc"));
    EXPECT_EQ(o.reason, Reason::not_a_file);
    EXPECT_EQ(o.path, dir / name);
    EXPECT_EQ(o.detail, "a named pipe");
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
  // No temporary is left anywhere.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A loop of links, or a chain longer than the system follows, leads to no
// file: the write is refused before anything is made, and the links stay.
TEST_F(AtomicWrite, ALoopOfLinksIsRefused) {
  fs::create_symlink("b.dat", dir / "a.dat");
  fs::create_symlink("a.dat", dir / "b.dat");
  fs::create_symlink("self.dat", dir / "self.dat");
  // 40 links to a file are followed, as open() follows them; 41 are not.
  std::ofstream(dir / "end.dat") << "old";
  std::string next = "end.dat";
  for (int i = 1; i <= 41; ++i) {
    fs::create_symlink(next, dir / ("hop" + std::to_string(i)));
    next = "hop" + std::to_string(i);
  }
  struct Case {
    const char* name;
    bool refused;
  } cases[] = {{"a.dat", true}, {"self.dat", true}, {"hop41", true}, {"hop40", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = write_file_atomically(dir / c.name, std::string("new"));
    EXPECT_EQ(check_link_chain(dir / c.name).ok(), !c.refused);
    if (!c.refused) {
      EXPECT_TRUE(o.ok());
      continue;
    }
    EXPECT_EQ(o.reason, Reason::cannot_create);
    EXPECT_EQ(o.error_number, ELOOP);
    EXPECT_EQ(o.path, dir / c.name);
    EXPECT_TRUE(fs::is_symlink(dir / c.name));
  }
  EXPECT_EQ(slurp(dir / "end.dat"), "new");  // through the 40 links
  EXPECT_EQ(fs::read_symlink(dir / "a.dat"), "b.dat");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The targets of a set are replaced together or not at all: a disk that
// refuses the last temporary leaves every old file and no temporary.
TEST_F(AtomicWrite, SetIsReplacedWholeOrNotAtAll) {
  std::ofstream(dir / "a") << "old a";
  std::ofstream(dir / "b") << "old b";
  {
    test::FileSizeLimit limit(100);
    ReplacementSet set(Durability::unsynced);
    ASSERT_TRUE(set.add(dir / "a", std::string("new a")).ok());
    ASSERT_TRUE(set.add(dir / "c", std::string("new c")).ok());
    const Outcome o = set.add(dir / "b", std::string(1000, 'b'));
    EXPECT_EQ(o.reason, Reason::cannot_write);
    EXPECT_EQ(o.error_number, EFBIG);
    EXPECT_EQ(o.path, dir / "b");
    EXPECT_EQ(set.size(), 0u);
  }
  EXPECT_EQ(slurp(dir / "a"), "old a");
  EXPECT_EQ(slurp(dir / "b"), "old b");
  EXPECT_FALSE(fs::exists(dir / "c"));
  EXPECT_EQ(test::folder_entries(dir), (std::vector<std::string>{"a", "b"}));

  // Nothing is replaced before commit, and a set left uncommitted leaves no trace.
  {
    ReplacementSet set(Durability::unsynced);
    ASSERT_TRUE(set.add(dir / "a", std::string("new a")).ok());
    EXPECT_EQ(slurp(dir / "a"), "old a");
  }
  EXPECT_EQ(test::folder_entries(dir), (std::vector<std::string>{"a", "b"}));
  ReplacementSet set(Durability::unsynced);
  ASSERT_TRUE(set.add(dir / "a", std::string("new a")).ok());
  ASSERT_TRUE(set.add(dir / "b", std::string("new b")).ok());
  ASSERT_TRUE(set.commit().ok());
  EXPECT_EQ(set.replaced(), 2u);
  EXPECT_EQ(slurp(dir / "a"), "new a");
  EXPECT_EQ(slurp(dir / "b"), "new b");
  EXPECT_EQ(test::folder_entries(dir), (std::vector<std::string>{"a", "b"}));
}

// A synced replacement reaches the disk before its name does: the file is
// synced before the rename, the folder after it.
TEST_F(AtomicWrite, SyncedFileIsSyncedBeforeItsRename) {
  std::vector<std::string> calls;
  const SyncCalls& real = system_sync_calls();
  const SyncCalls watched{[&](int fd) {
                            calls.push_back("sync file");
                            return real.sync_file(fd);
                          },
                          [&](const char* from, const char* to) {
                            calls.push_back(std::string("rename to ") + fs::path(to).filename().string());
                            return real.rename(from, to);
                          },
                          [&](const fs::path& folder) {
                            calls.push_back("sync folder " + folder.filename().string());
                            real.sync_folder(folder);
                          }};
  for (auto durability : {Durability::synced, Durability::unsynced}) {
    calls.clear();
    ReplacementSet set(durability, watched);
    ASSERT_TRUE(set.add(dir / "a", std::string("a")).ok());
    ASSERT_TRUE(set.add(dir / "b", std::string("b")).ok());
    ASSERT_TRUE(set.commit().ok());
    if (durability == Durability::synced) {
      EXPECT_EQ(calls, (std::vector<std::string>{"sync file", "sync file", "rename to a", "rename to b",
                                                 "sync folder " + dir.filename().string()}));
    } else {
      EXPECT_EQ(calls, (std::vector<std::string>{"rename to a", "rename to b"}));
    }
  }
}

// A name the file system takes must never fail for the temporary's suffix.
TEST_F(AtomicWrite, LongestNamesStillTakeTheirTemporary) {
  for (std::size_t length : {200u, 240u, 250u, 255u}) {
    const fs::path target = dir / std::string(length, 'n');
    ASSERT_TRUE(write_file_atomically(target, std::string("x"), Durability::unsynced).ok()) << length;
    EXPECT_EQ(slurp(target), "x");
    fs::remove(target);
    EXPECT_LE(fs::path(temporary_name(target, 4194304, 4294967295u)).filename().string().size(), 255u);
  }
  EXPECT_TRUE(test::folder_entries(dir).empty());
}

// What a process killed while writing left behind is removed by the next run
// that writes the same targets; what a live process writes stays.
TEST_F(AtomicWrite, StaleTemporariesOfDeadProcessesAreRemoved) {
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const long own = ::getpid();
  const fs::path x = dir / "x.bin", y = dir / "y.int", other = dir / "other.bin";
  const fs::path long_target = dir / (std::string(240, 'L') + ".bin");
  const std::vector<std::string> stale = {
      temporary_name(x, dead, 3), temporary_name(y, dead, 0), temporary_name(long_target, dead, 9)};
  const std::vector<std::string> kept = {
      temporary_name(x, own, 1),       // this process is writing it
      temporary_name(x, 1, 2),         // a process that runs
      temporary_name(other, dead, 1),  // not a target of this run
      (dir / "x.bin.tmp").string(), (dir / "x.bin.tmpabc-1").string()};
  for (const auto& f : stale) std::ofstream{f};
  for (const auto& f : kept) std::ofstream{f};
  const std::vector<fs::path> targets{x, y, long_target};
  EXPECT_EQ(remove_stale_temporaries(targets), stale.size());
  for (const auto& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}

}  // namespace
}  // namespace vsk
