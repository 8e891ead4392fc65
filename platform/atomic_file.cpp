#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace vsk {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// The process id in temporary names, asked once. A forked child may repeat
// its parent's names; the exclusive create and the retry below take care.
const std::string& process_id() {
  static const std::string id = std::to_string(::getpid());
  return id;
}

// A temporary file beside the target, created exclusively. A new file gets
// its mode from open() (0666 less the umask); the umask is never read, since
// reading it means setting it, which would race with other threads.
int create_temp(const std::filesystem::path& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target.string() + ".tmp" + process_id() + "-" + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: left by an earlier process of this id
  }
  errno = EEXIST;
  return -1;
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

// The mode open() gives a new file, learnt from the first temporary file
// that replaces a file (-1 until then): a target of that mode needs no chmod.
// The programs never change their umask while they run.
std::atomic<int> fresh_file_mode{-1};

// Gives the temporary file the mode of the target it replaces.
std::error_code keep_mode(int fd, const struct stat& target) {
  int fresh = fresh_file_mode.load(std::memory_order_relaxed);
  if (fresh < 0) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return last_error();
    fresh = static_cast<int>(st.st_mode & 07777);
    fresh_file_mode.store(fresh, std::memory_order_relaxed);
  }
  const auto wanted = static_cast<mode_t>(target.st_mode & 07777);
  if (static_cast<mode_t>(fresh) == wanted) return {};
  return ::fchmod(fd, wanted) == 0 ? std::error_code{} : last_error();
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

Outcome write_file_atomically(const std::filesystem::path& target, std::span<const char> bytes,
                              Durability durability) {
  const bool synced = durability == Durability::synced;
  std::string name;
  const int fd = create_temp(target, name);
  if (fd < 0) return failure(Reason::cannot_create, target, errno);
  Reason reason = Reason::none;
  std::error_code ec;
  // An existing target keeps its own mode.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && (ec = keep_mode(fd, st))) reason = Reason::cannot_create;
  if (!ec) ec = write_all(fd, bytes);
  if (!ec && synced && ::fsync(fd) != 0) ec = last_error();
  if (::close(fd) != 0 && !ec) ec = last_error();
  if (ec && reason == Reason::none) reason = Reason::cannot_write;
  if (!ec && ::rename(name.c_str(), target.c_str()) != 0) {
    ec = last_error();
    reason = Reason::cannot_create;
  }
  if (ec) {
    ::unlink(name.c_str());
    return failure(reason, target, ec.value());
  }
  if (synced) sync_folder(target.parent_path());
  return {};
}

}  // namespace vsk
