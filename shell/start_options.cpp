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

constexpr std::string_view kSettingsOption = "--settings";

// The FILE of "--settings=FILE", or of "--settings FILE" (then `i` steps over
// it); nothing when args[i] is no settings option or lacks its FILE.
std::optional<std::string> settings_value(const std::vector<std::string>& args, std::size_t& i) {
  const std::string& a = args[i];
  if (a.starts_with(std::string(kSettingsOption) + "=") && a.size() > kSettingsOption.size() + 1)
    return a.substr(kSettingsOption.size() + 1);
  if (a == kSettingsOption && i + 1 < args.size()) return args[++i];
  return std::nullopt;
}

}  // namespace

StartOptions parse_start_options(const std::vector<std::string>& args) {
  StartOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& a = args[i];
    if (same_ignoring_case(a, "/n")) o.monochrome = true;
    if (same_ignoring_case(a, "/43")) o.rows43 = true;
    if (auto file = settings_value(args, i)) o.settings_file = *file;
  }
  return o;
}

std::optional<std::string> unknown_start_argument(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!is_switch(args[i]) && !settings_value(args, i)) return args[i];
  return std::nullopt;
}

}  // namespace vsk
