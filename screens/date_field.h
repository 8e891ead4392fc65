#pragma once
// The date field of the identification and administrative screens. While a
// form runs, its date lives in a date record; the working variable is a date
// text "dd.mm.yy" (month counted from 00, the last two digits of the year).
// A two-digit year of 50 or less is 20yy, so that dates from 2000 on check
// by their own calendar.
#include <string>
#include <string_view>

#include "screens/form_context.h"

namespace vsk {

struct DateRecord {
  int day = 0;
  int month = 0;  // 0 January .. 11 December
  int year = 0;   // full year
  bool operator==(const DateRecord&) const = default;
};

// A date text into a cleared record ("%02d.%02d.%02d"; what does not read
// stays 0), the year made full.
DateRecord date_record(std::string_view date_text);
// The record as a date text, with the last two digits of the year.
std::string date_text_of(const DateRecord& record);

// The six digits the field shows: day, month from 01, year; "dd0000" for a
// record without a day or year.
std::string date_digits(const DateRecord& record);
// The six digits back: a day or month of 00 gives the empty record (day 0,
// month 0, year 1900), which no check accepts.
DateRecord date_from_digits(std::string_view digits);
// A calendar day.
bool date_accepted(const DateRecord& record);

// Field routines on `record`; the picture is "##.##.##".
FieldRoutines date_field(FormContext& form, DateRecord& record);

inline constexpr std::string_view kBadDateText = " Falsches Datumsformat!";

}  // namespace vsk
