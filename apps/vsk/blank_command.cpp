// vsk blank: the blank check alone, naming the programmed cells of an EPROM
// that is not blank.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"

namespace vsk::cli {
namespace {

// Runs blank_check_eprom on the chosen programmer and prints one line when it succeeds. A failed
// outcome goes to fail_unless_ok first, so the success line is not reached.
void run_blank(const ProgrammerOptions& options, const ProgrammerKinds& kinds) {
  const ProgrammerChoice choice = chosen_programmer(options, kinds);
  fail_unless_ok(run_on_programmer(
      choice, "checking", [](const ProgrammerAt& at, const Work& work) { return blank_check_eprom(at, work); }));
  std::cout << "EPROM is blank (" << programmer_label(choice) << ")\n";
}

}  // namespace

void add_blank_command(CLI::App& app, const ProgrammerKinds& kinds) {
  // CLI11 fills the options while parsing, after this function has returned. The callback's copy
  // of the shared pointer keeps them alive until then.
  auto options = std::make_shared<ProgrammerOptions>();
  auto* cmd = app.add_subcommand(
      "blank",
      "Check that an EPROM is blank, as a burn does first. An EPROM that is not blank is named\n"
      "with its first programmed address and how many cells are not blank (status 4).");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, *options, kinds);
  cmd->callback([options, &kinds] { run_blank(*options, kinds); });
}

}  // namespace vsk::cli
