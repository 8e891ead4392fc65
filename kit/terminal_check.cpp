#include "kit/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace vsk {

std::optional<std::string> terminal_refusal() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "TERM is not set: vaskor needs the type of the terminal (such as TERM=xterm-256color)";
  const std::string name = std::string("TERM=") + term;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    if (error == 1) return name + " is a printing terminal: vaskor needs a screen whose cursor it can move";
    return name + " is a terminal type this system has no description of (the package ncurses-term holds more); "
                  "set TERM to the terminal in use, such as xterm-256color";
  }
  // Full-screen work needs the cursor moved to a row and column.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable)
    return name + " names a terminal that cannot move its cursor to a place on the screen; "
                  "start vaskor in one that can, such as xterm-256color";
  return std::nullopt;
}

}  // namespace vsk
