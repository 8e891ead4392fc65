#include "platform/local_date.h"

#include <ctime>

#include "model/identification.h"

namespace vsk {

LocalDate local_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

std::string local_today() {
  const LocalDate today = local_date();
  return date_text(today.day, today.month - 1, today.year);
}

}  // namespace vsk
