#include "platform/log_dates.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "model/calendar.h"

namespace vsk {
namespace {

// The digits of text[at, at + n) as a number; -1 when any is no digit.
int digits(std::string_view text, std::size_t at, std::size_t n) {
  int value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string utc_time_text(std::int64_t unix_seconds, int ms) {
  const auto seconds = static_cast<std::time_t>(unix_seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
  return text;
}

namespace {

// The local midnight at the start of a day; mktime finds the offset,
// summer time included.
std::time_t local_midnight(int day, int month, int year) {
  std::tm local{};
  local.tm_mday = day;
  local.tm_mon = month - 1;
  local.tm_year = year - 1900;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace

std::optional<LocalDate> parse_log_date(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  LocalDate d;
  if (text[4] == '-' && text[7] == '-') {
    d = {digits(text, 8, 2), digits(text, 5, 2), digits(text, 0, 4)};
  } else if (text[2] == '.' && text[5] == '.') {
    d = {digits(text, 0, 2), digits(text, 3, 2), digits(text, 6, 4)};
  } else {
    return std::nullopt;
  }
  if (d.year < 1970 || !is_calendar_date(d.day, d.month, d.year)) return std::nullopt;
  return d;
}

std::string local_day_start_utc(const LocalDate& day) {
  return utc_time_text(local_midnight(day.day, day.month, day.year), 0);
}

std::string local_day_end_utc(const LocalDate& day) {
  // mktime carries day 32 into the next month, and 31 December into January.
  return utc_time_text(local_midnight(day.day + 1, day.month, day.year), 0);
}

std::string local_time_text(std::string_view t) {
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
    return std::string(t);
  std::tm utc{};
  utc.tm_year = digits(t, 0, 4) - 1900;
  utc.tm_mon = digits(t, 5, 2) - 1;
  utc.tm_mday = digits(t, 8, 2);
  utc.tm_hour = digits(t, 11, 2);
  utc.tm_min = digits(t, 14, 2);
  utc.tm_sec = digits(t, 17, 2);
  if (utc.tm_year < 0 || utc.tm_mon < 0 || utc.tm_mday < 0 || utc.tm_hour < 0 || utc.tm_min < 0 || utc.tm_sec < 0)
    return std::string(t);
  const std::time_t seconds = timegm(&utc);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

}  // namespace vsk
