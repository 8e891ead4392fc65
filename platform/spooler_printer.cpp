// The spooler and file kinds of printer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>

#include "platform/file_read.h"
#include "platform/printer.h"

extern char** environ;

namespace vsk {
namespace {

// A file descriptor closed with its owner.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Writes everything; 0 or the errno of the write that failed.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A spooler that ends early must not end this program by SIGPIPE: the
// signal is held while the pages are written and a SIGPIPE raised then is
// taken away again.
class HeldSigpipe {
 public:
  HeldSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~HeldSigpipe() {
    if (!was_pending_) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  HeldSigpipe(const HeldSigpipe&) = delete;
  HeldSigpipe& operator=(const HeldSigpipe&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t old_{};
  bool was_pending_ = false;
};

// What the spooler said on stderr, on one line, at most 300 characters.
std::string spooler_output(int fd) {
  std::string text;
  if (::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buf[512];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  for (ssize_t i = 0; i < n; ++i) {
    const char c = buf[i];
    text += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() > 300) text.resize(300);
  return text;
}

struct Spawned {
  pid_t pid = -1;
  int error = 0;
};

// In a process group of its own, so that stopping it reaches what it started.
Spawned spawn(const std::vector<std::string>& args, int in, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Spawned s;
  s.error = posix_spawnp(&s.pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return s;
}

using SteadyClock = std::chrono::steady_clock;

int status_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

// Whether the child has ended by `deadline`. It is left unreaped, so that
// its process group cannot be taken by another process meanwhile.
bool ended_by(pid_t pid, SteadyClock::time_point deadline) {
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      if (info.si_pid == pid) return true;
    } else if (errno != EINTR) {
      return true;  // not ours to wait for: nothing to wait for
    }
    if (SteadyClock::now() >= deadline) return false;
    ::usleep(5'000);
  }
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  return status_code(status);
}

// Ends the child and what it started: asked first, then killed.
void stop(pid_t pid) {
  ::kill(-pid, SIGTERM);
  ended_by(pid, SteadyClock::now() + std::chrono::seconds(1));
  ::kill(-pid, SIGKILL);
  [[maybe_unused]] const int status = reap(pid);
}

// Writes everything to a non-blocking pipe; 0, the errno of the write that
// failed, or ETIMEDOUT when nothing could be written for `limit_ms`.
int write_all_within(int fd, std::string_view bytes, std::int64_t limit_ms) {
  auto last_progress = SteadyClock::now();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      last_progress = SteadyClock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return errno;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          last_progress + std::chrono::milliseconds(limit_ms) - SteadyClock::now())
                          .count();
    if (left <= 0) return ETIMEDOUT;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  return 0;
}

PrintResult result_for(PrintFailure f, const std::string& target, int error) {
  PrintResult r;
  r.failure = f;
  r.target = target;
  r.error = error;
  return r;
}

std::string command_text(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

}  // namespace

PrintResult SpoolerPrinter::print(std::string_view bytes) {
  const auto args = spooler_arguments(program_, queue_);
  const std::string target = "the spooler (" + command_text(args) + ")";
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return result_for(PrintFailure::not_started, target, errno);
  Fd read_end(pipe_fds[0]);
  Fd write_end(pipe_fds[1]);
  Fd null_out(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  Fd err_out(::memfd_create("spooler-stderr", MFD_CLOEXEC));
  if (null_out.fd < 0 || err_out.fd < 0) return result_for(PrintFailure::not_started, target, errno);
  const Spawned child = spawn(args, read_end.fd, null_out.fd, err_out.fd);
  if (child.error != 0) return result_for(PrintFailure::not_started, target, child.error);
  read_end.reset();
  ::fcntl(write_end.fd, F_SETFL, ::fcntl(write_end.fd, F_GETFL) | O_NONBLOCK);
  int write_error = 0;
  {
    HeldSigpipe held;
    write_error = write_all_within(write_end.fd, bytes, limit_ms_);
    write_end.reset();
  }
  const auto timed_out = [&](PrintFailure f) {
    stop(child.pid);
    PrintResult r = result_for(f, target, 0);
    r.limit_ms = limit_ms_;
    return r;
  };
  if (write_error == ETIMEDOUT) return timed_out(PrintFailure::stalled);
  if (!ended_by(child.pid, SteadyClock::now() + std::chrono::milliseconds(limit_ms_)))
    return timed_out(PrintFailure::did_not_end);
  if (const int status = reap(child.pid); status != 0) {
    PrintResult r = result_for(PrintFailure::spooler_failed, target, 0);
    r.exit_status = status;
    r.output = spooler_output(err_out.fd);
    return r;
  }
  if (write_error != 0) return result_for(PrintFailure::write_failed, target, write_error);
  PrintResult ok;
  ok.target = target;
  return ok;
}

namespace {

PrintResult not_a_file(const std::string& path, mode_t mode) {
  PrintResult r = result_for(PrintFailure::not_a_file, path, 0);
  r.kind = file_type_text(mode);
  return r;
}

}  // namespace

PrintResult FilePrinter::print(std::string_view bytes) {
  // Looked at before the open, which could otherwise wait for a reader of a
  // named pipe or wake a device; the open itself never blocks.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return not_a_file(path_, st.st_mode);
  Fd file(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (file.fd < 0) return result_for(PrintFailure::open_failed, path_, errno);
  if (::fstat(file.fd, &st) != 0) return result_for(PrintFailure::open_failed, path_, errno);
  if (!S_ISREG(st.st_mode)) return not_a_file(path_, st.st_mode);
  if (const int err = write_all(file.fd, bytes); err != 0) return result_for(PrintFailure::write_failed, path_, err);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return result_for(PrintFailure::write_failed, path_, errno);
  PrintResult ok;
  ok.target = path_;
  return ok;
}

}  // namespace vsk
