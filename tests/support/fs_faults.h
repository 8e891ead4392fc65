#pragma once
// File system faults for tests: a file size limit that makes writes fail like
// a full disk, a scratch folder, running code without root's override of
// folder permissions, and small or read-only file systems of a child's own.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vsk::test {

// While alive, writes beyond `bytes` per file fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

// A fresh folder, readable by everyone, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vsk-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
  }
  ~ScratchDir() {
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Names of the files in the folder.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::filesystem::path path_;
};

// Runs `body` in a child process that cannot bypass permissions (root drops
// to nobody); returns what body returned, or -100 when the child failed.
inline int run_unprivileged(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(101);
    _exit(body() & 0xFF);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -100;
  int code = WEXITSTATUS(status);
  return code > 127 ? code - 256 : code;
}

// Runs `body` in a child process with a tmpfs of `size` (8 KiB unless given)
// of its own mounted on `folder` (a private mount, gone with the child).
// Returns what body returned, or kNoTmpfs when the system does not let the
// test mount one.
inline constexpr int kNoTmpfs = 99;
namespace detail {
inline bool mount_private_tmpfs(const std::filesystem::path& folder, const std::string& size = "8k") {
  const std::string options = "size=" + size + ",mode=0755";
  return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}
inline int child_result(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -100;
  return WEXITSTATUS(status);
}
}  // namespace detail

inline int run_on_tiny_tmpfs(const std::filesystem::path& folder, const std::function<int()>& body,
                             const std::string& size = "8k") {
  pid_t pid = fork();
  if (pid == 0) {
    if (!detail::mount_private_tmpfs(folder, size)) _exit(kNoTmpfs);
    _exit(body() & 0xFF);
  }
  return detail::child_result(pid);
}

// The same with a file system that `fill` writes and that is then made
// read-only, as a write-protected medium.
inline int run_on_read_only_tmpfs(const std::filesystem::path& folder, const std::function<void()>& fill,
                                  const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!detail::mount_private_tmpfs(folder)) _exit(kNoTmpfs);
    fill();
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=8k,mode=0755") != 0) _exit(kNoTmpfs);
    _exit(body() & 0xFF);
  }
  return detail::child_result(pid);
}

// Names in a folder, sorted.
inline std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vsk::test
