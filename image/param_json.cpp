#include "image/param_json.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace vsk {

ParamJsonError::ParamJsonError(std::string p, const std::string& reason)
    : std::runtime_error(p.empty() ? reason : p + ": " + reason), path(std::move(p)) {}

namespace {

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int two_digits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// "dd.mm.yy" with digits only; the three numbers.
std::optional<std::array<int, 3>> split_date(std::string_view s) {
  if (s.size() != 8 || s[2] != '.' || s[5] != '.') return std::nullopt;
  if (!all_digits(s.substr(0, 2)) || !all_digits(s.substr(3, 2)) || !all_digits(s.substr(6, 2))) return std::nullopt;
  return std::array<int, 3>{two_digits(s, 0), two_digits(s, 3), two_digits(s, 6)};
}

std::string date_text(int day, int month, int year) {
  // Each part is 0..99 here; two digits each.
  auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; };
  return two(day) + '.' + two(month) + '.' + two(year);
}

int days_in_month(int month1, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month1 == 2 && leap ? 29 : kDays[month1 - 1];
}

}  // namespace

std::string format_mhz(std::int32_t frequency) {
  // In 64 bits so that the most negative value has a magnitude.
  std::int64_t f = frequency;
  const char* sign = f < 0 ? "-" : "";
  if (f < 0) f = -f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld.%05lld", sign, static_cast<long long>(f / 100000),
                static_cast<long long>(f % 100000));
  return buf;
}

std::optional<std::int32_t> parse_mhz(std::string_view text) {
  auto point = text.find('.');
  if (point == std::string_view::npos) return std::nullopt;
  auto whole = text.substr(0, point);
  auto frac = text.substr(point + 1);
  if (whole.size() > 4 || !all_digits(whole)) return std::nullopt;
  if (frac.size() > 5 || !all_digits(frac)) return std::nullopt;
  std::int32_t value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  for (std::size_t i = 0; i < 5; ++i) value = value * 10 + (i < frac.size() ? frac[i] - '0' : 0);
  return value;
}

std::string date_for_display(std::string_view working_date) {
  auto parts = split_date(working_date);
  if (!parts || (*parts)[1] >= 99) return std::string(working_date);
  return date_text((*parts)[0], (*parts)[1] + 1, (*parts)[2]);
}

std::optional<std::string> date_from_display(std::string_view shown_date) {
  auto parts = split_date(shown_date);
  if (!parts) return std::nullopt;
  auto [day, month, yy] = *parts;
  if (month < 1 || month > 12) return std::nullopt;
  int year = yy <= 50 ? 2000 + yy : 1900 + yy;
  if (day < 1 || day > days_in_month(month, year)) return std::nullopt;
  return date_text(day, month - 1, yy);
}

}  // namespace vsk
