#pragma once
// The computer's local date.
#include <string>

namespace vsk {

// Today's local date as a date text (month counted from 00).
std::string local_today();

}  // namespace vsk
