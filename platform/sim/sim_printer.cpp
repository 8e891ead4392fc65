#include "platform/sim/sim_printer.h"

#include <algorithm>

namespace vsk::sim {

int SimPrinterDevice::open() {
  ++state_.opens;
  if (state_.open_error != 0) return state_.open_error;
  open_ = true;
  return 0;
}

long SimPrinterDevice::write(std::span<const std::uint8_t> bytes) {
  if (!open_) return -9;  // EBADF
  const long taken = static_cast<long>(state_.received.size());
  long room = static_cast<long>(bytes.size());
  if (state_.fail_after) {
    if (taken >= *state_.fail_after) return -state_.write_error;
    room = std::min(room, *state_.fail_after - taken);
  }
  if (state_.take_only) room = std::min(room, std::max(0L, *state_.take_only - taken));
  state_.received.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(room));
  return room;
}

}  // namespace vsk::sim
