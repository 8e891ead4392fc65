#pragma once
// The calendar check of every date the system reads or edits.

namespace vsk {

// Two-digit years: 50 or less are 20yy, the others 19yy.
constexpr int full_year(int yy) { return yy <= 50 ? 2000 + yy : 1900 + yy; }

constexpr bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A day that the calendar has: month 1..12, day 1 to the month's length.
constexpr bool is_calendar_date(int day, int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

}  // namespace vsk
