// The simulated EPROM's file of any bytes: read as far as the chip goes or
// refused when longer; what is read saves and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "eprom/sim/sim_eprom.h"
#include "fuzz/image/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::sim::SimEprom chip;
  try {
    chip = vsk::sim::load_sim_eprom(vsk::fuzz::with_bytes(data, size));
  } catch (const std::runtime_error&) {
    if (size <= vsk::sim::kSimEpromSize) std::abort();
    return 0;
  }
  if (size > vsk::sim::kSimEpromSize) std::abort();
  for (std::size_t i = size; i < chip.cells.size(); ++i)
    if (chip.cells[i] != 0xFF) std::abort();  // blank after the file's end
  vsk::sim::save_sim_eprom(chip, "chip.bin");
  if (vsk::sim::load_sim_eprom("chip.bin").cells != chip.cells) std::abort();
  return 0;
}
