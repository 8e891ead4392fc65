#include "eprom/sim/sim_eprom.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/port_error.h"

namespace vsk::sim {
namespace {

std::string describe_read(const Outcome& o) {
  std::string text = o.path.string() + ": ";
  if (o.reason == Reason::not_a_file) return text + "it is " + o.detail;
  return text + std::strerror(o.error_number);
}

}  // namespace

bool SimEprom::blank(std::size_t size) const {
  return std::all_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(size, cells.size())),
                     [](std::uint8_t c) { return c == 0xFF; });
}

SimEprom load_sim_eprom(const std::filesystem::path& file) {
  SimEprom e;
  std::string bytes;
  const Outcome read = read_file(file, e.cells.size() + 1, bytes);
  if (read.reason == Reason::cannot_open && read.error_number == ENOENT) return e;
  if (!read.ok()) throw DeviceError("cannot read the simulated EPROM " + describe_read(read));
  if (bytes.size() > e.cells.size()) {
    throw DeviceError("cannot read the simulated EPROM " + file.string() + ": larger than the " +
                             std::to_string(e.cells.size()) + " bytes of its chip");
  }
  std::copy(bytes.begin(), bytes.end(), e.cells.begin());
  return e;
}

void save_sim_eprom(const SimEprom& eprom, const std::filesystem::path& file) {
  const auto* bytes = reinterpret_cast<const char*>(eprom.cells.data());
  const std::filesystem::path target[] = {file};
  remove_stale_temporaries(target);
  const Outcome saved = write_file_atomically(file, {bytes, eprom.cells.size()}, Durability::unsynced);
  if (!saved.ok()) {
    throw DeviceError("cannot write the simulated EPROM " + file.string() +
                             (saved.error_number != 0 ? std::string(": ") + std::strerror(saved.error_number) : ""));
  }
}

}  // namespace vsk::sim
