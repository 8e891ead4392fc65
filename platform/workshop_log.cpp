#include "platform/workshop_log.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>

#include "platform/log_dates.h"

namespace vsk {
namespace {

template <class Enum, std::size_t N>
std::optional<Enum> parse_name(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view log_operation_name(LogOperation operation) {
  return kLogOperationNames[static_cast<std::size_t>(operation)];
}

std::optional<LogOperation> parse_log_operation(std::string_view name) {
  return parse_name<LogOperation>(kLogOperationNames, name);
}

std::string_view log_result_name(LogResult result) { return kLogResultNames[static_cast<std::size_t>(result)]; }

std::optional<LogResult> parse_log_result(std::string_view name) {
  return parse_name<LogResult>(kLogResultNames, name);
}

std::string utc_now_text() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return utc_time_text(ms / 1000, static_cast<int>(ms % 1000));
}

std::string host_name() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string user_name() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->pw_name;
  return std::to_string(getuid());
}

}  // namespace vsk
