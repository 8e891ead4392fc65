#include <cstdio>
#include <ctime>

#include "image/identification.h"

namespace vsk {

std::string date_text(int day, int month0, int year) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", day % 100, month0 % 100, year % 100);
  return buf;
}

std::string local_today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return date_text(local.tm_mday, local.tm_mon, local.tm_year + 1900);
}

}  // namespace vsk
