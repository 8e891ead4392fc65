// Two-digit years and the days of each month.
#include "model/calendar.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(Calendar, TwoDigitYearsAndTheDaysOfEachMonth) {
  EXPECT_EQ(full_year(0), 2000);
  EXPECT_EQ(full_year(50), 2050);
  EXPECT_EQ(full_year(51), 1951);
  EXPECT_EQ(full_year(99), 1999);
  struct Case {
    int day, month, year;
    bool valid;
  };
  const Case cases[] = {
      {1, 1, 2000, true},   {31, 1, 1998, true},  {32, 1, 1998, false}, {30, 4, 1998, true},  {31, 4, 1998, false},
      {29, 2, 2000, true},  {29, 2, 1900, false}, {29, 2, 2024, true},  {29, 2, 2001, false}, {28, 2, 2001, true},
      {31, 12, 1999, true}, {0, 5, 1998, false},  {5, 0, 1998, false},  {5, 13, 1998, false}, {-1, 5, 1998, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_calendar_date(c.day, c.month, c.year), c.valid) << c.day << "." << c.month << "." << c.year;
}

}  // namespace
}  // namespace vsk
