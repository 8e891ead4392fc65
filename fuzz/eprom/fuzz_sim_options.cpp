// The sim: option string of any text: taken with every number within its
// bound, or refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "eprom/sim/sim_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& name : {text, "sim:" + text}) {
    std::string error;
    const auto d = vsk::sim::parse_sim_device(name, error);
    if (d.has_value() == !error.empty()) std::abort();
    if (!d) continue;
    if (d->timeout && (d->timeout->count() < 0 || d->timeout->count() > vsk::sim::kMaxSimTimeoutMs * 1000)) std::abort();
    if (d->ps852.access_cost.count() < 0 || d->ps852.access_cost.count() > vsk::sim::kMaxSimAccessCostUs) std::abort();
    if (d->serial.wrong_echoes < 0 || d->serial.wrong_echoes > vsk::sim::kMaxSimWrongEchoes) std::abort();
  }
  return 0;
}
