// Ctrl-C during a job: the signal noted and the wait woken, the ports'
// exclusive mode released on every way out.
#include "platform/interrupt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "support/fs_faults.h"
#include "support/watchdog.h"

namespace vsk {
namespace {

// A pseudo-terminal whose slave side the test holds open, so that its
// exclusive flag can be read whatever a child did with it.
struct Pty {
  int master = -1;
  int slave = -1;
  std::string name;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    name = ::ptsname(master);
    ::chmod(name.c_str(), 0666);
    slave = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  }
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
  bool exclusive() const {
    int on = 0;
    ::ioctl(slave, TIOCGEXCL, &on);
    return on != 0;
  }
};

TEST(InterruptGuard, FirstSignalIsNotedAndWakesTheWait) {
  for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
    InterruptGuard guard;
    EXPECT_EQ(pending_interrupt(), 0);
    EXPECT_NO_THROW(throw_if_interrupted());
    ::raise(signo);
    EXPECT_EQ(pending_interrupt(), signo);
    pollfd p{interrupt_wake_fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 1);
    try {
      throw_if_interrupted();
      ADD_FAILURE() << "no Interrupted";
    } catch (const Interrupted& e) {
      EXPECT_EQ(e.signal, signo);
    }
  }
  // Without a guard nothing is pending and nothing waits.
  EXPECT_EQ(pending_interrupt(), 0);
  EXPECT_EQ(interrupt_wake_fd(), -1);
}

// Every way out that can run code clears the exclusive mode of the ports.
TEST(InterruptGuard, ExclusivePortsAreReleasedOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void()> way_out;
  } cases[] = {
      {"second Ctrl-C", [] {
         InterruptGuard guard;
         ::raise(SIGINT);
         ::raise(SIGINT);
       }},
      {"SIGTERM without a guard", [] { ::raise(SIGTERM); }},
      {"SIGQUIT in a guard", [] {
         InterruptGuard guard;
         ::raise(SIGQUIT);
       }},
      {"SIGPIPE", [] { ::raise(SIGPIPE); }},
      {"abort", [] { std::abort(); }},
      {"exit without unwinding", [] { std::exit(3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    const pid_t child = ::fork();
    if (child == 0) {
      const int fd = ::open(pty.name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      if (fd < 0 || ::ioctl(fd, TIOCEXCL) != 0) ::_exit(100);
      register_exclusive_port(fd);
      c.way_out();
      ::_exit(101);  // not ended: a failure
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 100) << WEXITSTATUS(status);
    EXPECT_FALSE(pty.exclusive());
  }
}

// A wait for a byte that will not come ends at once when the job is stopped,
// whether the signal comes before the wait or while it lasts.
TEST(InterruptGuard, SerialWaitEndsAtTheSignal) {
  Pty pty;
  SystemClock clock;
  TermiosSerialPort port(pty.name, {});
  test::Watchdog guard_against_hanging("the wait for a byte");
  InterruptGuard guard;
  std::thread signaller([] { ::kill(::getpid(), SIGINT); });
  EXPECT_THROW(port.read_byte(clock, clock.now() + Micros{60'000'000}), Interrupted);
  signaller.join();
}

// On a pseudo-terminal the exclusive mode would outlive a program killed
// with SIGKILL and refuse every later open but root's; the port does not set
// it there, and the lock dies with the process.
TEST(SerialPortOpen, PseudoTerminalIsFreeAgainAfterSigkill) {
  Pty pty;
  const pid_t child = ::fork();
  if (child == 0) {
    TermiosSerialPort port(pty.name, {});
    ::raise(SIGKILL);
  }
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(pty.exclusive());
  const std::string name = pty.name;
  const int opened = test::run_unprivileged([&] {
    try {
      TermiosSerialPort again(name, {});
      return 0;
    } catch (const std::exception&) {
      return 1;
    }
  });
  EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace vsk
