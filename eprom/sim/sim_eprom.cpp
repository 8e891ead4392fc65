#include "eprom/sim/sim_eprom.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vsk::sim {

bool SimEprom::blank(std::size_t size) const {
  return std::all_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(size, cells.size())),
                     [](std::uint8_t c) { return c == 0xFF; });
}

SimEprom load_sim_eprom(const std::filesystem::path& file) {
  SimEprom e;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return e;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the simulated EPROM " + file.string());
  in.read(reinterpret_cast<char*>(e.cells.data()), static_cast<std::streamsize>(e.cells.size()));
  return e;
}

void save_sim_eprom(const SimEprom& eprom, const std::filesystem::path& file) {
  const auto tmp = std::filesystem::path(file.string() + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(eprom.cells.data()),
              static_cast<std::streamsize>(eprom.cells.size()));
    if (!out) throw std::runtime_error("cannot write the simulated EPROM " + file.string());
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) throw std::runtime_error("cannot write the simulated EPROM " + file.string() + ": " + ec.message());
}

}  // namespace vsk::sim
