#pragma once
// Rows of the workshop's log as `vsk log` prints them: a table for people,
// JSON or CSV for other programs. JSON and CSV carry every column under its
// database name, times in UTC; the table shows local times.
#include <string>
#include <vector>

#include "platform/workshop_log.h"

namespace vsk {

// An array of objects; an absent value is null.
std::string log_rows_json(const std::vector<LogEntry>& rows);

// A header line of the column names, then one line per row; an absent value
// is an empty field.
std::string log_rows_csv(const std::vector<LogEntry>& rows);

// A header and one line per row, the columns as wide as their widest value.
std::string log_rows_table(const std::vector<LogEntry>& rows);

}  // namespace vsk
