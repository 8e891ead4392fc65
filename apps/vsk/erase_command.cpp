// vsk erase: the simulated programmer's EPROM emptied, for training and
// demonstrations. A real EPROM is erased under UV light, outside any
// programmer.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "eprom/sim/sim_device.h"
#include "platform/settings.h"

namespace vsk::cli {
namespace {

void run_erase(const ProgrammerOptions& options, const ProgrammerKinds& kinds) {
  const ProgrammerChoice choice = chosen_programmer(options, kinds);
  // Refused before the device is opened: a real one cannot erase, and one
  // that is not there would only be named as missing.
  if (!is_simulated_device(choice.device))
    throw CommandFailure(kExitUsage, choice.device +
                                         " is a real programmer, which cannot erase an EPROM: erase it under UV "
                                         "light (only the simulated programmer, --port sim, is erased here)");
  const OperationRecord record = run_on_programmer(
      choice, "erasing", [](const ProgrammerAt& at, const Work& work) { return erase_eprom(at, work); });
  fail_unless_ok(record);
  std::string error;
  const auto sim = sim::parse_sim_device(choice.device, error);
  const std::string file = sim ? sim::sim_eprom_file(*sim).string() : choice.device;
  std::cout << "Simulated EPROM erased: every cell of " << file << " is 0xFF\n";
}

}  // namespace

void add_erase_command(CLI::App& app, const ProgrammerKinds& kinds) {
  auto options = std::make_shared<ProgrammerOptions>();
  auto* cmd = app.add_subcommand("erase", "Empty the simulated programmer's EPROM (every cell 0xFF), for training "
                                          "and demonstrations; a real EPROM is erased under UV light");
  add_common_flags(*cmd);
  add_programmer_kind_option(*cmd, options->programmer, kinds);
  cmd->add_option("--port", options->port, "the simulated programmer: sim, or sim:eprom=PATH; default from vaskor.conf");
  add_settings_option(*cmd, options->settings);
  cmd->footer("Exit status: 0 erased, 1 the simulated EPROM's file cannot be read or written, 2 bad command line, a\n"
              "bad simulator option, or a real programmer.");
  cmd->callback([options, &kinds] { run_erase(*options, kinds); });
}

}  // namespace vsk::cli
