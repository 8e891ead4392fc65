#include <cstdio>

#include "model/identification.h"

namespace vsk {

std::string date_text(int day, int month0, int year) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", day % 100, month0 % 100, year % 100);
  return buf;
}

}  // namespace vsk
