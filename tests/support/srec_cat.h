#pragma once
// srec_cat (Debian srecord), the independent reader and writer of S-records
// and Intel HEX that the format tests hold our files against.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vsk/run_vsk.h"

namespace vsk::test {

// Where srec_cat is on the PATH; empty when it is not installed.
inline std::filesystem::path srec_cat() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / "srec_cat";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return {};
}

inline constexpr const char* kNoSrecCat = "srec_cat is not installed (Debian package srecord; scripts/install-deps.sh installs it)";

// Runs srec_cat with `args` in `cwd`.
inline RunResult run_srec_cat(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  return run_program(srec_cat(), args, cwd);
}

}  // namespace vsk::test
