#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vsk {
namespace {

Outcome refused_kind(const std::filesystem::path& file, mode_t mode) {
  if (S_ISDIR(mode)) return failure(Reason::cannot_open, file, EISDIR);
  Outcome o = failure(Reason::not_a_file, file);
  o.detail = file_type_text(mode);
  return o;
}

// Reads up to the end of the file or until `bytes` is full, growing it up to
// `limit` when it fills. A file that states its size is read up to it and
// no further; one that states none (those of /proc) up to the end.
int read_into(int fd, std::size_t stated, std::size_t limit, std::string& bytes) {
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (stated > 0 || bytes.size() >= limit) break;
      bytes.resize(std::min(bytes.size() * 2, limit));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return 0;
}

// A file that states no size is read in steps from this one.
constexpr std::size_t kFirstRead = 64 * 1024;

}  // namespace

std::string file_type_text(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a named pipe";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "not a regular file";
  }
}

Outcome read_standard_input(std::size_t limit, std::string& bytes) {
  bytes.assign(std::min(kFirstRead, limit), '\0');
  if (const int error = read_into(STDIN_FILENO, 0, limit, bytes); error != 0) {
    bytes.clear();
    return failure(Reason::cannot_read, "standard input", error);
  }
  return {};
}

Outcome read_file(const std::filesystem::path& file, std::size_t limit, std::string& bytes) {
  bytes.clear();
  // Without blocking: a named pipe opens at once instead of waiting for a
  // writer, and is then refused like a device.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure(Reason::cannot_open, file, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = errno;
    ::close(fd);
    return S_ISREG(st.st_mode) || st.st_mode == 0 ? failure(Reason::cannot_read, file, error)
                                                  : refused_kind(file, st.st_mode);
  }
  const auto stated = static_cast<std::size_t>(st.st_size);
  bytes.resize(std::min(stated > 0 ? stated : kFirstRead, limit));
  const int error = read_into(fd, stated, limit, bytes);
  ::close(fd);
  if (error == 0) return {};
  bytes.clear();
  return failure(Reason::cannot_read, file, error);
}

}  // namespace vsk
