#pragma once
// A workshop folder for the vsk commands on the simulated programmers.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_fixture.h"
#include "vsk/run_vsk.h"

namespace vsk::test {

// A folder with the templates and band data files, a settings file naming
// the simulators and no setup.vsk. The simulators keep their chip in a state
// folder of the workshop's own.
struct Workshop {
  Workshop() {
    for (const auto& e : std::filesystem::directory_iterator(source_data())) {
      if (e.path().extension() == ".nvr") std::filesystem::copy_file(e.path(), dir.path / e.path().filename());
    }
    std::ofstream(dir.path / "vaskor.conf") << "serial_device = sim\nparallel_device = sim\n";
    std::filesystem::create_directories(chip().parent_path());
  }
  std::filesystem::path chip() const { return state.path / "vaskor" / "sim-eprom.bin"; }
  RunResult run(const std::vector<std::string>& args) const {
    return run_program(program, args, dir.path, {"XDG_STATE_HOME=" + state.path.string()});
  }
  void write_setup(std::uint16_t programmer_kind) const {
    char rec[16] = {'C', 0, 'V', 'A', 'S', 'K', 'O', 'R'};
    rec[14] = static_cast<char>(programmer_kind & 0xFF);
    rec[15] = static_cast<char>(programmer_kind >> 8);
    std::ofstream(dir.path / "setup.vsk", std::ios::binary).write(rec, sizeof rec);
  }
  ScratchDir dir;
  ScratchDir state;
  std::filesystem::path program = vsk_binary();
};

}  // namespace vsk::test
