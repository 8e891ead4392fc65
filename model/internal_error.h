#pragma once
// A fault of the program itself, never a device's or a file's failure: it is
// no std::runtime_error, so that no handler of those catches it.
#include <stdexcept>
#include <string>

namespace vsk {

// A program fault (a wrong table handle, a band out of range). The program
// ends through the kit's fatal stop with "Internal Error: %s in routine %s".
struct InternalError : std::logic_error {
  InternalError(std::string message, std::string routine)
      : std::logic_error(message), routine(std::move(routine)) {}
  std::string routine;  // empty when the message names no routine
};

}  // namespace vsk
