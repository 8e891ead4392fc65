#pragma once
// Comma-separated values as RFC 4180 has them: records on lines ending in
// CRLF (a bare LF is taken too), fields between separators, a field in double
// quotes holding separators, line breaks and doubled quotes. Spreadsheets in
// locales with a decimal comma separate by semicolons instead.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"

namespace vsk {

struct CsvRecord {
  std::size_t line = 0;  // where the record starts, from 1
  std::vector<std::string> fields;
  // The line each field starts on (a quoted field before it may span lines).
  std::vector<std::size_t> field_lines;
};

struct CsvTable {
  char separator = ',';
  std::vector<CsvRecord> records;
};

// "line 3, column 2": a place in a CSV text, for messages.
std::string csv_place(std::size_t line, std::size_t column);

// Reads `text` into records. The separator is `separator`, or when that is 0
// ',' or ';', whichever of the two occurs more often outside quotes in the
// first record that holds more than blanks and separators (',' when neither
// does). A byte order mark at the start is skipped, and so is a line break
// at the very end. Refused, with the place in `where`: a quote inside an
// unquoted field, text after a closing quote, a quote left open.
Outcome read_csv(std::string_view text, CsvTable& table, char separator = 0);

// A field as it is written: in quotes, with its quotes doubled, when it holds
// the separator, a quote, a line break, blanks at either end or a byte order
// mark at its start.
std::string csv_field(std::string_view text, char separator);
// The fields of one record joined by the separator, ending in CRLF; a
// record of one empty field is "" so that its line is not empty.
std::string csv_line(std::span<const std::string> fields, char separator);

}  // namespace vsk
