#include "platform/serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/interrupt.h"
#include "platform/port_error.h"

namespace vsk {
namespace {

// Pseudo-terminal slaves (majors 136-143). Their exclusive mode outlives the
// process that set it, for as long as the other side stays open: a program
// killed with SIGKILL would keep every later open of the device refused.
bool is_pseudo_terminal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned major_number = major(st.st_rdev);
  return major_number >= 136 && major_number <= 143;
}

bool looks_like_usb(const std::string& device) {
  return device.find("ttyUSB") != std::string::npos || device.find("ttyACM") != std::string::npos;
}

void set_raw_9600(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) throw std::system_error(errno, std::generic_category());
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  // Line errors arrive marked as 0xFF 0x00 c, a real 0xFF as 0xFF 0xFF.
  t.c_iflag &= ~(IGNPAR | IGNBRK | BRKINT | IXON | IXOFF);
  t.c_iflag |= INPCK | PARMRK;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) throw std::system_error(errno, std::generic_category());
}

// Without it a USB adapter holds each answer byte for its latency timer
// (16 ms on common chips), about a minute over a whole burn.
void ask_low_latency(int fd, const std::string& device, const WarningSink& warn) {
  serial_struct ss{};
  if (::ioctl(fd, TIOCGSERIAL, &ss) != 0) {
    if (looks_like_usb(device) && warn) {
      warn("cannot ask " + device + " for low latency (" + std::strerror(errno) +
           "); answers may be slow");
    }
    return;
  }
  if (ss.flags & ASYNC_LOW_LATENCY) return;
  ss.flags |= ASYNC_LOW_LATENCY;
  if (::ioctl(fd, TIOCSSERIAL, &ss) != 0 && warn) {
    warn("the driver of " + device + " refused low latency (" + std::strerror(errno) +
         "); answers may be slow");
  }
}

}  // namespace

TermiosSerialPort::TermiosSerialPort(const std::string& device, const WarningSink& warn)
    : device_(device) {
  fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw PortError(open_error_message("serial device", device, errno));
  auto fail = [&](const std::string& text) {
    if (exclusive_) {
      ::ioctl(fd_, TIOCNXCL);
      unregister_exclusive_port(fd_);
    }
    ::close(fd_);
    fd_ = -1;
    throw PortError(text);
  };
  if (!::isatty(fd_)) fail(device + " is not a serial device");
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    fail(open_error_message("serial device", device, errno == EWOULDBLOCK ? EBUSY : errno));
  }
  // On a real port the exclusive mode ends with the last close, so a killed
  // program leaves nothing behind; on a pseudo-terminal the lock alone keeps
  // other programs of this toolset out.
  exclusive_ = !is_pseudo_terminal(fd_);
  if (exclusive_ && ::ioctl(fd_, TIOCEXCL) != 0) {
    fail("cannot take serial device " + device + " for this program alone: " + std::strerror(errno));
  }
  if (exclusive_) register_exclusive_port(fd_);
  try {
    set_raw_9600(fd_);
  } catch (const std::system_error& e) {
    fail("cannot set up serial device " + device + ": " + std::strerror(e.code().value()));
  }
  ask_low_latency(fd_, device, warn);
  ::tcflush(fd_, TCIOFLUSH);
}

TermiosSerialPort::~TermiosSerialPort() {
  if (fd_ < 0) return;
  if (exclusive_) {
    ::ioctl(fd_, TIOCNXCL);
    unregister_exclusive_port(fd_);
  }
  ::close(fd_);
}

void TermiosSerialPort::gone(int err) const {
  throw PortError("serial device " + device_ + " went away (" +
                  (err != 0 ? std::strerror(err) : "hang-up") + ")");
}

void TermiosSerialPort::write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) gone(errno);
    // Output buffer full: wait until there is room (a second at most).
    pollfd p[2] = {{fd_, POLLOUT, 0}, {interrupt_wake_fd(), POLLIN, 0}};
    const int r = ::poll(p, p[1].fd >= 0 ? 2 : 1, 1000);
    throw_if_interrupted();
    if (r == 0) throw PortError("serial device " + device_ + " does not take output");
    if (r > 0 && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))) gone(0);
  }
}

bool TermiosSerialPort::fill(Clock& clock, Micros deadline) {
  bool hung_up = false;
  for (;;) {
    std::uint8_t buf[256];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      raw_.insert(raw_.end(), buf, buf + n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) gone(errno);
    // Nothing there (a raw tty with VMIN 0 reads 0, as a hung-up one does).
    if (hung_up) gone(0);
    const Micros left = deadline - clock.now();
    if (left.count() <= 0) return false;
    const timespec ts{static_cast<time_t>(left.count() / 1'000'000),
                      static_cast<long>(left.count() % 1'000'000) * 1000};
    // A signal that stops the job ends the wait at once.
    pollfd p[2] = {{fd_, POLLIN, 0}, {interrupt_wake_fd(), POLLIN, 0}};
    const int r = ::ppoll(p, p[1].fd >= 0 ? 2 : 1, &ts, nullptr);
    throw_if_interrupted();
    if (r < 0 && errno != EINTR) gone(errno);
    if (r > 0 && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))) hung_up = true;
  }
}

std::optional<SerialByte> take_marked_byte(std::deque<std::uint8_t>& raw) {
  if (raw.empty()) return std::nullopt;
  if (raw[0] != 0xFF) {
    const SerialByte b{raw[0], 0};
    raw.pop_front();
    return b;
  }
  if (raw.size() < 2) return std::nullopt;
  if (raw[1] == 0xFF) {
    raw.erase(raw.begin(), raw.begin() + 2);
    return SerialByte{0xFF, 0};
  }
  if (raw[1] != 0x00) {  // not a mark the kernel writes; take the byte as it is
    raw.pop_front();
    return SerialByte{0xFF, 0};
  }
  if (raw.size() < 3) return std::nullopt;
  // 0xFF 0x00 c: c arrived with a parity or framing error; c == 0 is a break.
  const std::uint8_t c = raw[2];
  raw.erase(raw.begin(), raw.begin() + 3);
  return SerialByte{c, c == 0 ? kLineBreak : kLineFraming};
}

std::optional<SerialByte> TermiosSerialPort::read_byte(Clock& clock, Micros deadline) {
  for (;;) {
    if (auto b = take_marked_byte(raw_)) return b;
    if (!fill(clock, deadline)) return std::nullopt;
  }
}

void TermiosSerialPort::discard_input() {
  ::tcflush(fd_, TCIFLUSH);
  raw_.clear();
}

}  // namespace vsk
