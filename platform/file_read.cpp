#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vsk {

Outcome read_file(const std::filesystem::path& file, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(Reason::cannot_open, file, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return failure(Reason::cannot_open, file, error);
  }
  // A regular file says its size, so one read does; other files (a pipe) are
  // read in growing steps up to the limit.
  const bool regular = S_ISREG(st.st_mode);
  bytes.resize(regular ? std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit)
                       : std::min<std::size_t>(4096, limit));
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (regular || bytes.size() >= limit) break;
      bytes.resize(std::min(bytes.size() * 2, limit));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      bytes.clear();
      return failure(Reason::cannot_read, file, error);
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(have);
  return {};
}

}  // namespace vsk
