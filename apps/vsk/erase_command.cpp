// vsk erase: the simulated programmer's EPROM emptied, for training and
// demonstrations. A real EPROM is erased under UV light, outside any
// programmer.
#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "eprom/sim/sim_device.h"
#include "platform/settings.h"

namespace vsk::cli {
namespace {

void run_erase(const ProgrammerOptions& options) {
  const ProgrammerChoice choice = chosen_programmer(options);
  if (!is_simulated_device(choice.device))
    throw CommandFailure(kExitUsage, choice.device +
                                         " is a real programmer, which cannot erase an EPROM: erase it under UV "
                                         "light (only the simulated programmer, --port sim, is erased here)");
  try {
    const auto file = erase_simulated_eprom(choice.device);
    std::cout << "Simulated EPROM erased: every cell of " << file.string() << " is 0xFF\n";
  } catch (const sim::BadSimOption& e) {
    throw CommandFailure(kExitUsage, e.what());
  } catch (const std::runtime_error& e) {
    throw CommandFailure(kExitFailure, e.what());
  }
}

}  // namespace

void add_erase_command(CLI::App& app) {
  auto options = std::make_shared<ProgrammerOptions>();
  auto* cmd = app.add_subcommand("erase", "Empty the simulated programmer's EPROM (every cell 0xFF), for training "
                                          "and demonstrations; a real EPROM is erased under UV light");
  add_common_flags(*cmd);
  cmd->add_option("--programmer", options->programmer, "serial or ps852; default from setup.vsk")
      ->check(CLI::IsMember({"serial", "ps852"}));
  cmd->add_option("--port", options->port, "the simulated programmer: sim, or sim:eprom=PATH; default from vaskor.conf");
  cmd->footer("Exit status: 0 erased, 1 the simulated EPROM's file cannot be written, 2 bad command line, a bad\n"
              "simulator option, or a real programmer.");
  cmd->callback([options] { run_erase(*options); });
}

}  // namespace vsk::cli
