// Days of the workshop's log: as people type them, and as the log's UTC
// times bound them in local time.
#include "platform/log_dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace vsk {
namespace {

struct DateCase {
  const char* text;
  std::optional<LocalDate> day;
};

const DateCase kDates[] = {
    {"2025-03-01", LocalDate{1, 3, 2025}},
    {"01.03.2025", LocalDate{1, 3, 2025}},
    {"29.02.2024", LocalDate{29, 2, 2024}},
    {"2000-02-29", LocalDate{29, 2, 2000}},
    {"1970-01-01", LocalDate{1, 1, 1970}},
    {"2025-02-29", std::nullopt},
    {"31.04.2025", std::nullopt},
    {"2025-13-01", std::nullopt},
    {"00.01.2025", std::nullopt},
    {"1969-12-31", std::nullopt},
    {"2025-3-01", std::nullopt},
    {"1.3.2025", std::nullopt},
    {"01.03.25", std::nullopt},
    {"2025/03/01", std::nullopt},
    {"2025-03-0x", std::nullopt},
    {"", std::nullopt},
};

TEST(LogDates, BothFormsOfADay) {
  for (const DateCase& c : kDates) {
    const auto day = parse_log_date(c.text);
    ASSERT_EQ(day.has_value(), c.day.has_value()) << c.text;
    if (day) {
      EXPECT_EQ(day->day, c.day->day) << c.text;
      EXPECT_EQ(day->month, c.day->month) << c.text;
      EXPECT_EQ(day->year, c.day->year) << c.text;
    }
  }
}

// Central European time, spelt out so that no time zone database is needed.
class InCentralEurope : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
  }
  void TearDown() override {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  std::optional<std::string> old_;
};

struct DayCase {
  LocalDate day;
  const char* start;
  const char* end;
};

TEST_F(InCentralEurope, ADayIsBoundedByItsLocalMidnights) {
  const DayCase cases[] = {
      {{1, 3, 2025}, "2025-02-28T23:00:00.000Z", "2025-03-01T23:00:00.000Z"},
      {{1, 7, 2025}, "2025-06-30T22:00:00.000Z", "2025-07-01T22:00:00.000Z"},
      // The day summer time begins has 23 hours, the day it ends 25.
      {{30, 3, 2025}, "2025-03-29T23:00:00.000Z", "2025-03-30T22:00:00.000Z"},
      {{26, 10, 2025}, "2025-10-25T22:00:00.000Z", "2025-10-26T23:00:00.000Z"},
      {{31, 12, 2025}, "2025-12-30T23:00:00.000Z", "2025-12-31T23:00:00.000Z"},
      {{28, 2, 2024}, "2024-02-27T23:00:00.000Z", "2024-02-28T23:00:00.000Z"},
  };
  for (const DayCase& c : cases) {
    EXPECT_EQ(local_day_start_utc(c.day), c.start) << c.start;
    EXPECT_EQ(local_day_end_utc(c.day), c.end) << c.end;
  }
}

TEST_F(InCentralEurope, StoredTimesAreShownInLocalTime) {
  EXPECT_EQ(local_time_text("2025-07-01T10:00:00.000Z"), "2025-07-01 12:00:00");
  EXPECT_EQ(local_time_text("2025-12-31T23:30:05.999Z"), "2026-01-01 00:30:05");
  EXPECT_EQ(local_time_text("yesterday"), "yesterday");
  EXPECT_EQ(local_time_text(""), "");
  EXPECT_EQ(utc_time_text(0, 7), "1970-01-01T00:00:00.007Z");
  EXPECT_EQ(utc_time_text(1740822067, 123), "2025-03-01T09:41:07.123Z");
}

}  // namespace
}  // namespace vsk
