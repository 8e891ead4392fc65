#include "image/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vsk {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// The mode a new file would get from open(): 0666 less the umask; an existing
// target keeps its own mode.
mode_t target_mode(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::error_code write_all(int fd, std::span<const char> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// Makes the rename durable; a folder that cannot be synced is no failure of
// the write itself.
void sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::error_code write_file_atomically(const std::filesystem::path& target, std::span<const char> bytes,
                                      Durability durability) {
  const bool synced = durability == Durability::synced;
  const std::filesystem::path folder = target.parent_path();
  std::string pattern = (target.string() + ".tmpXXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return last_error();
  std::error_code ec;
  if (::fchmod(fd, target_mode(target)) != 0) ec = last_error();
  if (!ec) ec = write_all(fd, bytes);
  if (!ec && synced && ::fsync(fd) != 0) ec = last_error();
  if (::close(fd) != 0 && !ec) ec = last_error();
  if (!ec && ::rename(name.data(), target.c_str()) != 0) ec = last_error();
  if (ec) {
    ::unlink(name.data());
    return ec;
  }
  if (synced) sync_folder(folder);
  return {};
}

}  // namespace vsk
