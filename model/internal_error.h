#pragma once
// The one exception of the program: a program fault.
#include <stdexcept>
#include <string>

namespace vsk {

// A program fault (a wrong table handle, a band out of range). The program
// ends through the kit's fatal stop with "Internal Error: %s in routine %s".
struct InternalError : std::runtime_error {
  InternalError(std::string message, std::string routine)
      : std::runtime_error(message), routine(std::move(routine)) {}
  std::string routine;  // empty when the message names no routine
};

}  // namespace vsk
