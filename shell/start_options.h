#pragma once
// Command-line switches of vaskor.
#include <string>
#include <vector>

namespace vsk {

struct StartOptions {
  bool monochrome = false;  // "/n"
  bool rows43 = false;      // "/43"
};

// Each switch must match a whole argument, case ignored; other arguments are ignored.
StartOptions parse_start_options(const std::vector<std::string>& args);

}  // namespace vsk
