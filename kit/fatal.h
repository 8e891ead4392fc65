#pragma once
// The fatal stop: the terminal is restored, the text printed, the program ends
// with a failure status.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kit/terminal.h"

namespace vsk {

inline constexpr int kFatalExitStatus = 70;

// Thrown by the kit where the program must stop; what() is the line to print
// (CP437). The program's outermost frame turns it into fatal_exit.
struct FatalStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The session ends early without a program fault: the terminal's input
// ended, or the user gave up where the program cannot go on. Thrown by a
// backend; no screen catches it. `line` (UTF-8) says why; it is printed
// after the program's name.
struct SessionEnd {
  int status;
  std::string line;
};

// The terminal's input ended: standard input at its end, or a terminal that hung up.
inline constexpr int kInputEndedExitStatus = 3;

// "Internal Error: %s" or "Internal Error: %s in routine %s".
std::string internal_error_text(std::string_view message, std::string_view routine = {});

[[noreturn]] void fatal_stop(std::string_view message, std::string_view routine = {});

// Cursor to row 24, column 0, terminal restored, the line on stderr (UTF-8),
// exit status 70. `t` may be null.
[[noreturn]] void fatal_exit(Terminal* t, std::string_view cp437_line);

// Runs `body`; a FatalStop or InternalError leaving it ends through
// fatal_exit, exhausted memory with "Internal Error: " and the system's text.
// A SessionEnd gives the terminal back, prints its line and returns its status.
int run_with_fatal_stop(Terminal& t, const std::function<int()>& body);

}  // namespace vsk
