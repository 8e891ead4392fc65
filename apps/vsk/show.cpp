#include <CLI/CLI.hpp>

#include "apps/vsk/command.h"

namespace vsk::cli {

void add_show_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("show", "");
  add_common_flags(*cmd);
}

}  // namespace vsk::cli
