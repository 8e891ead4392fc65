#pragma once
// The computer's local date: the one place the system reads it.
#include <string>

namespace vsk {

struct LocalDate {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 2000;
};

LocalDate local_date();

// Today's local date as a date text (month counted from 00).
std::string local_today();

}  // namespace vsk
