#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace vsk
