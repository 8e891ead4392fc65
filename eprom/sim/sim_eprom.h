#pragma once
// The chip in a simulated programmer. Blank cells read 0xFF; programming can
// only clear bits, so a 0 bit cannot be programmed back to 1. The cells may
// live in a file, so that a burn and a later read in another process see the
// same chip.
#include <array>
#include <cstdint>
#include <filesystem>

namespace vsk::sim {

inline constexpr std::size_t kSimEpromSize = 8192;  // room for a 2764

struct SimEprom {
  std::array<std::uint8_t, kSimEpromSize> cells;

  SimEprom() { erase(); }
  void erase() { cells.fill(0xFF); }
  void program(std::size_t address, std::uint8_t data) { cells.at(address) &= data; }
  std::uint8_t read(std::size_t address) const { return cells.at(address); }
  bool blank(std::size_t size) const;
};

// A missing file is a blank chip; a shorter file is blank after its end.
// Throws DeviceError when the file exists but cannot be read.
SimEprom load_sim_eprom(const std::filesystem::path& file);
// Throws DeviceError when the file cannot be written.
void save_sim_eprom(const SimEprom& eprom, const std::filesystem::path& file);

}  // namespace vsk::sim
