#include "shell/start_options.h"

#include <algorithm>
#include <cctype>

namespace vsk {
namespace {

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

StartOptions parse_start_options(const std::vector<std::string>& args) {
  StartOptions o;
  for (const auto& a : args) {
    if (same_ignoring_case(a, "/n")) o.monochrome = true;
    if (same_ignoring_case(a, "/43")) o.rows43 = true;
  }
  return o;
}

}  // namespace vsk
