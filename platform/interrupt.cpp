#include "platform/interrupt.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vsk {
namespace {

// A signal handler reaches nothing else, so this is process-wide state.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxPorts = 8;

struct Ports {
  std::atomic<int> fds[kMaxPorts];
  Ports() {
    for (auto& fd : fds) fd.store(-1);
  }
} g_ports;
std::atomic<bool> g_guarded{false};
volatile std::sig_atomic_t g_pending = 0;
int g_wake[2] = {-1, -1};

// Handlers are in place while a guard or a port needs them; the actions
// before them are put back afterwards and take over a signal that ends the
// process.
std::mutex g_install_mutex;
int g_users = 0;
struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};

bool is_stop_signal(int sig) {
  for (int s : kStopSignals)
    if (s == sig) return true;
  return false;
}

bool is_fault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

void call(const struct sigaction& action, int sig, siginfo_t* info, void* context) {
  if (action.sa_flags & SA_SIGINFO)
    action.sa_sigaction(sig, info, context);
  else
    action.sa_handler(sig);
}

void on_signal(int sig, siginfo_t* info, void* context) {
  if (is_stop_signal(sig) && g_guarded.load() && g_pending == 0) {
    g_pending = sig;
    if (g_wake[1] >= 0) {
      [[maybe_unused]] const auto n = ::write(g_wake[1], "!", 1);
    }
    return;
  }
  const struct sigaction before = g_previous[sig];
  const bool handled = (before.sa_flags & SA_SIGINFO) ? before.sa_sigaction != nullptr
                                                      : before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
  // A signal somebody else handles is theirs to decide on (the screen kit
  // releases the ports itself when it ends the program); a fault or an abort
  // ends the process whoever handles it.
  const bool ends = is_fault(sig) || sig == SIGABRT || !handled;
  if (!ends) {
    call(before, sig, info, context);
    return;
  }
  release_exclusive_ports();
  ::sigaction(sig, &before, nullptr);
  if (handled) {
    call(before, sig, info, context);
    return;
  }
  // A fault the processor raised comes again on return, now to the default
  // action; any other signal is sent again.
  if (is_fault(sig) && info != nullptr && info->si_code > 0) return;
  ::raise(sig);
}

void install() {
  std::lock_guard lock(g_install_mutex);
  if (g_users++ > 0) return;
  for (int sig : kEndSignals) {
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    // An ignored signal ends nothing.
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_sigaction = on_signal;
    sa.sa_flags = SA_SIGINFO;  // no SA_RESTART: a wait the signal cuts short returns
    sigemptyset(&sa.sa_mask);
    if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_installed[sig] = true;
  }
}

void uninstall() {
  std::lock_guard lock(g_install_mutex);
  if (--g_users > 0) return;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_installed[sig]) continue;
    ::sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
}

void release_at_exit() { release_exclusive_ports(); }

std::string signal_text(int signal) {
  switch (signal) {
    case SIGINT: return "interrupted (Ctrl-C)";
    case SIGTERM: return "terminated (SIGTERM)";
    case SIGHUP: return "hung up (SIGHUP)";
    default: return "stopped by signal " + std::to_string(signal);
  }
}

}  // namespace

Interrupted::Interrupted(int signal) : std::runtime_error(signal_text(signal)), signal(signal) {}

InterruptGuard::InterruptGuard() {
  if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  g_pending = 0;
  g_guarded.store(true);
  install();
}

InterruptGuard::~InterruptGuard() {
  g_guarded.store(false);
  uninstall();
  for (int& fd : g_wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  g_pending = 0;
}

int pending_interrupt() noexcept { return g_guarded.load() ? static_cast<int>(g_pending) : 0; }

void throw_if_interrupted() {
  if (const int sig = pending_interrupt()) throw Interrupted(sig);
}

int interrupt_wake_fd() noexcept { return g_guarded.load() ? g_wake[0] : -1; }

void register_exclusive_port(int fd) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(release_at_exit); });
  install();
  for (auto& slot : g_ports.fds) {
    int free = -1;
    if (slot.compare_exchange_strong(free, fd)) return;
  }
  uninstall();  // more ports than slots: this one goes without
}

void unregister_exclusive_port(int fd) {
  for (auto& slot : g_ports.fds) {
    int mine = fd;
    if (slot.compare_exchange_strong(mine, -1)) {
      uninstall();
      return;
    }
  }
}

void release_exclusive_ports() noexcept {
  for (auto& slot : g_ports.fds) {
    const int fd = slot.load();
    if (fd >= 0) ::ioctl(fd, TIOCNXCL);
  }
}

}  // namespace vsk
