#pragma once
// Signals that end a job: Ctrl-C (SIGINT), SIGTERM and SIGHUP stop a job that
// must end in order (a burn, a read) at its next step, and serial ports held
// for this program alone are released on every way out that can run code.
//
// While an InterruptGuard lives, the first of those signals is only noted: it
// wakes whatever waits on interrupt_wake_fd(), and throw_if_interrupted()
// turns it into an Interrupted exception at the next step. A second one, or
// any other signal that ends the process (SIGQUIT, SIGPIPE, a fault, an
// abort), releases the exclusive ports and then takes its usual course.
#include <stdexcept>

namespace vsk {

struct Interrupted : std::runtime_error {
  explicit Interrupted(int signal);
  int signal;
};

class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// The signal noted since the guard began, or 0 (also without a guard).
int pending_interrupt() noexcept;
// Throws Interrupted when a signal was noted.
void throw_if_interrupted();
// Readable once a signal was noted; -1 without a guard.
int interrupt_wake_fd() noexcept;

// A tty in exclusive mode (TIOCEXCL) that must be given back whatever ends the
// process; up to 8 at a time.
void register_exclusive_port(int fd);
void unregister_exclusive_port(int fd);
// Clears the exclusive mode of every registered port; safe in a signal handler.
void release_exclusive_ports() noexcept;

}  // namespace vsk
