#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <map>
#include <set>
#include <system_error>

#include "platform/file_read.h"

namespace vsk {
namespace {

// Names are cut to this many bytes when the whole temporary name would pass
// the 255 bytes a file system allows; the suffix takes at most 25.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kCutName = kNameMax - 32;

std::error_code last_error() { return {errno, std::generic_category()}; }

// The process id in temporary names, asked once. A forked child may repeat
// its parent's names; the exclusive create and the retry below take care.
long process_id() {
  static const long id = ::getpid();
  return id;
}

void sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be synced is no failure of the write itself
  ::fsync(fd);
  ::close(fd);
}

// A temporary file beside the target, created exclusively. A new file gets
// its mode from open() (0666 less the umask); the umask is never read, since
// reading it means setting it, which would race with other threads.
// As many links as the system follows in one name.
constexpr int kMaxLinks = 40;

// Where a chain of symbolic links ends (the name itself when it is none).
// A chain that loops or runs longer than the system follows ends nowhere:
// `loops` is set, and the name where it was given up is returned.
std::filesystem::path link_end(std::filesystem::path path, bool* loops = nullptr) {
  if (loops) *loops = false;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  if (loops) *loops = true;
  return path;
}

int create_temp(const std::filesystem::path& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporary_name(target, process_id(), counter++);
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

// A temporary's name "NAME.tmpPID-N": NAME and PID; PID 0 for any other name.
struct TemporaryName {
  std::string_view name;
  long pid = 0;
};
TemporaryName parse_temporary(std::string_view entry) {
  const auto tmp = entry.rfind(".tmp");
  if (tmp == std::string_view::npos) return {};
  std::string_view rest = entry.substr(tmp + 4);
  long pid = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (ec != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-') return {};
  rest = rest.substr(static_cast<std::size_t>(end - rest.data()) + 1);
  unsigned serial = 0;
  auto [end2, ec2] = std::from_chars(rest.data(), rest.data() + rest.size(), serial);
  if (ec2 != std::errc() || end2 != rest.data() + rest.size() || rest.empty()) return {};
  return {entry.substr(0, tmp), pid};
}

// NAME stands for one of the targets: whole, or cut as temporary_name cuts it.
bool names_a_target(std::string_view name, const std::set<std::string, std::less<>>& targets) {
  if (targets.contains(name)) return true;
  if (name.size() != kCutName) return false;
  const auto next = targets.lower_bound(name);
  return next != targets.end() && std::string_view(*next).starts_with(name);
}

bool process_gone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

const SyncCalls& system_sync_calls() {
  static const SyncCalls calls{[](int fd) { return ::fsync(fd); },
                               [](const char* from, const char* to) { return ::rename(from, to); }, sync_folder};
  return calls;
}

std::string temporary_name(const std::filesystem::path& target, long pid, unsigned serial) {
  const std::string suffix = ".tmp" + std::to_string(pid) + "-" + std::to_string(serial);
  std::string name = target.filename().string();
  if (name.size() + suffix.size() > kNameMax) name.resize(kCutName);
  return (target.parent_path() / (name + suffix)).string();
}

ReplacementSet::ReplacementSet(Durability durability, const SyncCalls& calls)
    : durability_(durability), calls_(calls) {}

ReplacementSet::~ReplacementSet() { abandon(); }

void ReplacementSet::abandon() {
  for (std::size_t i = replaced_; i < pending_.size(); ++i) ::unlink(pending_[i].temporary.c_str());
  pending_.clear();
  replaced_ = 0;
}

Outcome ReplacementSet::add(const std::filesystem::path& named, std::span<const char> bytes) {
  // A symbolic link is written through: the file it leads to is replaced,
  // and the link stays. A loop of links leads nowhere, and the link itself
  // is no file to replace. A device or a pipe is never replaced by a file.
  bool loops = false;
  const std::filesystem::path target = link_end(named, &loops);
  if (loops) {
    abandon();
    return failure(Reason::cannot_create, named, ELOOP);
  }
  struct stat kind {};
  if (::stat(target.c_str(), &kind) == 0 && !S_ISREG(kind.st_mode) && !S_ISDIR(kind.st_mode)) {
    abandon();
    Outcome o = failure(Reason::not_a_file, named);
    o.detail = file_type_text(kind.st_mode);
    return o;
  }
  std::string name;
  const int fd = create_temp(target, name);
  if (fd < 0) {
    const int error = errno;
    abandon();
    return failure(Reason::cannot_create, named, error);
  }
  Reason reason = Reason::none;
  std::error_code ec;
  // An existing target keeps its own mode; a folder in its place cannot be
  // replaced, which is better known before the rename.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode))
      ec = std::make_error_code(std::errc::is_a_directory);
    else
      ec = keep_mode(fd, st);
    if (ec) reason = Reason::cannot_create;
  }
  if (!ec) ec = write_all(fd, bytes);
  if (!ec && durability_ == Durability::synced && calls_.sync_file(fd) != 0) ec = last_error();
  if (::close(fd) != 0 && !ec) ec = last_error();
  pending_.push_back({target.native(), std::move(name)});
  if (!ec) return {};
  abandon();
  return failure(reason == Reason::none ? Reason::cannot_write : reason, named, ec.value());
}

Outcome ReplacementSet::commit() {
  std::set<std::filesystem::path> folders;
  for (; replaced_ < pending_.size(); ++replaced_) {
    const Pending& p = pending_[replaced_];
    if (calls_.rename(p.temporary.c_str(), p.target.c_str()) != 0) {
      const int error = errno;
      const std::filesystem::path target = p.target;
      for (std::size_t i = replaced_; i < pending_.size(); ++i) ::unlink(pending_[i].temporary.c_str());
      pending_.resize(replaced_);
      return failure(Reason::cannot_create, target, error);
    }
    if (durability_ == Durability::synced) folders.insert(std::filesystem::path(p.target).parent_path());
  }
  // Makes the renames durable.
  if (durability_ == Durability::synced)
    for (const auto& folder : folders) calls_.sync_folder(folder);
  return {};
}

Outcome write_file_atomically(const std::filesystem::path& target, std::span<const char> bytes,
                              Durability durability) {
  ReplacementSet set(durability);
  if (Outcome added = set.add(target, bytes); !added.ok()) return added;
  return set.commit();
}

std::filesystem::path replaced_file(const std::filesystem::path& path) { return link_end(path); }

Outcome check_link_chain(const std::filesystem::path& path) {
  bool loops = false;
  static_cast<void>(link_end(path, &loops));
  return loops ? failure(Reason::cannot_create, path, ELOOP) : Outcome{};
}

namespace {

using NamesByFolder = std::map<std::filesystem::path, std::set<std::string, std::less<>>>;

void add_target(NamesByFolder& by_folder, const std::filesystem::path& named) {
  const std::filesystem::path t = link_end(named);
  by_folder[t.parent_path()].insert(t.filename().string());
}

std::size_t remove_stale_temporaries_in(const NamesByFolder& by_folder) {
  const long own = process_id();
  std::size_t removed = 0;
  for (const auto& [folder, names] : by_folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (d == nullptr) continue;
    while (const dirent* e = ::readdir(d)) {
      const TemporaryName t = parse_temporary(e->d_name);
      if (t.pid == 0 || !names_a_target(t.name, names)) continue;
      // A temporary of this process belongs to a write going on; one of a
      // process still running, too.
      if (t.pid != own && process_gone(t.pid) && ::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(d);
  }
  return removed;
}

}  // namespace

std::size_t remove_stale_temporaries(std::span<const std::filesystem::path> targets) {
  NamesByFolder by_folder;
  for (const auto& named : targets) add_target(by_folder, named);
  return remove_stale_temporaries_in(by_folder);
}

std::size_t remove_stale_temporaries(const std::filesystem::path& folder, std::span<const std::string> names) {
  NamesByFolder by_folder;
  for (const auto& name : names) add_target(by_folder, folder / name);
  return remove_stale_temporaries_in(by_folder);
}

}  // namespace vsk
