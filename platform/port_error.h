#pragma once
// Devices that fail: a port that cannot be opened, is taken or went away, and
// any other device failure. Each message names the device, what failed and,
// where there is one, the remedy.
#include <stdexcept>
#include <string>

namespace vsk {

// A device that failed (a port, a simulated chip's file). Program faults are
// InternalError, which is no DeviceError.
struct DeviceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A port that cannot be opened, is taken, or went away.
struct PortError : DeviceError {
  using DeviceError::DeviceError;
};

// The message for a failed open of `device` with `err` (an errno value):
// missing, busy, refused (with the group that owns the device), or the
// operating system's text for the error. `kind` is "serial device" or "parallel port".
std::string open_error_message(const std::string& kind, const std::string& device, int err);

}  // namespace vsk
