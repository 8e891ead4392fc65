#include "platform/file_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vsk {
namespace {

// Reads up to the end of the file or until `bytes` is full, growing it up to
// `limit` when it fills. A folder answers the first read with EISDIR.
int read_into(int fd, std::size_t limit, std::string& bytes) {
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() >= limit) break;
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

// Files of the formats are small: their whole limit is read in one go.
constexpr std::size_t kFirstRead = 64 * 1024;

}  // namespace

Outcome read_file(const std::filesystem::path& file, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(Reason::cannot_open, file, errno);
  bytes.resize(std::min(limit, kFirstRead));
  const int error = read_into(fd, limit, bytes);
  ::close(fd);
  if (error == 0) return {};
  bytes.clear();
  // A folder opens like a file and refuses only the read.
  return failure(error == EISDIR ? Reason::cannot_open : Reason::cannot_read, file, error);
}

}  // namespace vsk
