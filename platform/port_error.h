#pragma once
// A device that cannot be opened, is taken, or went away. The message names
// the device and, where there is one, the remedy.
#include <stdexcept>
#include <string>

namespace vsk {

struct PortError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The message for a failed open of `device` with `err` (an errno value):
// missing, busy, refused (with the group that owns the device), or the
// operating system's text for the error. `kind` is "serial device" or "parallel port".
std::string open_error_message(const std::string& kind, const std::string& device, int err);

}  // namespace vsk
