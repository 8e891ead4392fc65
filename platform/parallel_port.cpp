#include "platform/parallel_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/port_error.h"

namespace vsk {

PpdevParallelPort::PpdevParallelPort(const std::string& device) : device_(device) {
  fd_ = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) throw PortError(open_error_message("parallel port", device, errno));
  // Exclusive: no printer driver may touch the lines while the programmer
  // is driven bit by bit.
  if (::ioctl(fd_, PPEXCL) != 0 || ::ioctl(fd_, PPCLAIM) != 0) {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err == ENOTTY || err == EINVAL) throw PortError(device + " is not a parallel port (ppdev)");
    throw PortError(open_error_message("parallel port", device, err));
  }
}

PpdevParallelPort::~PpdevParallelPort() {
  if (fd_ >= 0) {
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
  }
}

void PpdevParallelPort::ioctl_or_throw(unsigned long request, void* arg, const char* what) {
  if (::ioctl(fd_, request, arg) != 0) {
    throw PortError("parallel port " + device_ + ": " + what + " failed (" + std::strerror(errno) + ")");
  }
}

void PpdevParallelPort::write_data(std::uint8_t value) {
  ioctl_or_throw(PPWDATA, &value, "writing the data register");
}

std::uint8_t PpdevParallelPort::read_status() {
  std::uint8_t value = 0;
  ioctl_or_throw(PPRSTATUS, &value, "reading the status register");
  return value;
}

std::uint8_t PpdevParallelPort::read_control() {
  std::uint8_t value = 0;
  ioctl_or_throw(PPRCONTROL, &value, "reading the control register");
  return value;
}

void PpdevParallelPort::write_control(std::uint8_t value) {
  ioctl_or_throw(PPWCONTROL, &value, "writing the control register");
}

}  // namespace vsk
