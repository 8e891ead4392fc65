// Whole-file reads: what is no regular file is refused at once, the limit is
// kept, and files that state no size are read too.
#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "support/fs_faults.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

// A reader that blocks would hang the test; in a child with an alarm it
// fails instead.
int in_child_within_seconds(unsigned seconds, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    ::_exit(body() & 0xFF);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

TEST(FileRead, RefusesWhatIsNoRegularFileAtOnce) {
  test::ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero.json");
  fs::create_directory(dir / "folder.bin");
  struct Case {
    const char* name;
    Reason reason;
    int error_number;
    const char* detail;
  } cases[] = {
      {"fifo.dat", Reason::not_a_file, 0, "a named pipe"},
      {"zero.json", Reason::not_a_file, 0, "a character device"},
      {"folder.bin", Reason::cannot_open, EISDIR, ""},
      {"missing.dat", Reason::cannot_open, ENOENT, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = in_child_within_seconds(5, [&] {
      std::string bytes = "left over";
      const Outcome o = read_file(dir / c.name, 1u << 30, bytes);
      return (o.reason == c.reason && o.error_number == c.error_number && o.detail == c.detail &&
              o.path == dir / c.name && bytes.empty())
                 ? 0
                 : 1;
    });
    EXPECT_EQ(status, 0) << (status == -SIGALRM ? "the read blocked" : "another outcome");
  }
}

TEST(FileRead, ReadsUpToTheLimitAndFilesThatStateNoSize) {
  test::ScratchDir dir;
  test::write_bytes(dir / "ten", "0123456789");
  std::string bytes;
  ASSERT_TRUE(read_file(dir / "ten", 4, bytes).ok());
  EXPECT_EQ(bytes, "0123");
  ASSERT_TRUE(read_file(dir / "ten", 11, bytes).ok());
  EXPECT_EQ(bytes, "0123456789");
  // /proc states a size of 0 for files that hold text.
  ASSERT_TRUE(read_file("/proc/self/status", 1u << 16, bytes).ok());
  EXPECT_NE(bytes.find("Pid:"), std::string::npos);
  ASSERT_TRUE(read_file("/proc/self/status", 5, bytes).ok());
  EXPECT_EQ(bytes, "Name:");
}

}  // namespace
}  // namespace vsk
