#pragma once
// Command-line switches of vaskor.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vsk {

struct StartOptions {
  bool monochrome = false;               // "/n"
  bool rows43 = false;                   // "/43"
  std::filesystem::path settings_file;  // "--settings FILE" or "--settings=FILE"
};

// Each switch must match a whole argument, case ignored; other arguments are ignored.
StartOptions parse_start_options(const std::vector<std::string>& args);

// The first argument that is not one of the switches ("/430", "--bogus",
// "job.dat"); nothing when all are known. Such a command line is refused
// rather than run without what the user asked for. A "--settings" without
// its FILE is named too.
std::optional<std::string> unknown_start_argument(const std::vector<std::string>& args);

}  // namespace vsk
