#include "screens/range_test.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace vsk {
namespace {

constexpr std::size_t kMaxCollected = 80;

// The collected characters as a bound; none collected: no bound. The text
// may hold stray '-' signs, as it is scanned loosely: strtoll reads what
// leads and stops.
std::optional<std::int64_t> bound(const std::string& collected) {
  if (collected.empty()) return std::nullopt;
  return std::strtoll(collected.c_str(), nullptr, 10);
}

}  // namespace

bool range_accepts(std::int64_t value, std::string_view range) {
  std::size_t i = 0;
  while (i < range.size()) {
    while (i < range.size() && range[i] != '(') ++i;
    if (i >= range.size()) break;
    ++i;
    std::string collected;
    std::optional<std::int64_t> lower, upper;
    bool have_comma = false, closed = false;
    for (; i < range.size(); ++i) {
      const char c = range[i];
      if (c == ',' && !have_comma) {
        lower = bound(collected);
        collected.clear();
        have_comma = true;
      } else if (c == ')') {
        upper = bound(collected);
        closed = true;
        ++i;
        break;
      } else if ((c >= '0' && c <= '9') || c == '-') {
        if (collected.size() < kMaxCollected) collected += c;
      }
    }
    if (!closed) break;
    if (!have_comma) lower = std::nullopt;
    if ((!lower || value >= *lower) && (!upper || value <= *upper)) return true;
  }
  return false;
}

}  // namespace vsk
