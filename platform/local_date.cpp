#include "platform/local_date.h"

#include <ctime>

#include "model/identification.h"

namespace vsk {

std::string local_today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return date_text(local.tm_mday, local.tm_mon, local.tm_year + 1900);
}

}  // namespace vsk
