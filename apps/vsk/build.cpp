#include <CLI/CLI.hpp>

#include "apps/vsk/command.h"

namespace vsk::cli {

void add_build_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("build", "");
  add_common_flags(*cmd);
}

}  // namespace vsk::cli
