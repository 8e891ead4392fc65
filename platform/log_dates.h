#pragma once
// The days and times of the workshop's log as people give and read them:
// days of the local calendar, kept in the log as UTC time texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_date.h"

namespace vsk {

// "2025-03-01T09:41:07.123Z": the time text of the log.
std::string utc_time_text(std::int64_t unix_seconds, int ms);

// "2025-03-01" or "01.03.2025", a day that the calendar has (years
// 1970..9999); nothing for any other text.
std::optional<LocalDate> parse_log_date(std::string_view text);

// The UTC time text (as the log's time_utc) of the local midnight that
// begins `day`, or of the one that ends it.
std::string local_day_start_utc(const LocalDate& day);
std::string local_day_end_utc(const LocalDate& day);

// "2025-03-01 10:41:07", the local time of a time_utc text; the text as it
// stands when it is not one.
std::string local_time_text(std::string_view time_utc);

}  // namespace vsk
