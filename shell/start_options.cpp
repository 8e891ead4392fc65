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

bool is_switch(const std::string& a) { return same_ignoring_case(a, "/n") || same_ignoring_case(a, "/43"); }

}  // namespace

StartOptions parse_start_options(const std::vector<std::string>& args) {
  StartOptions o;
  for (const auto& a : args) {
    if (same_ignoring_case(a, "/n")) o.monochrome = true;
    if (same_ignoring_case(a, "/43")) o.rows43 = true;
  }
  return o;
}

std::optional<std::string> unknown_start_argument(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (!is_switch(a)) return a;
  return std::nullopt;
}

}  // namespace vsk
