// vsk types: the programmers and the EPROM types each takes, one programmer
// a line: "NAME: TYPE TYPE ... (what it is)". The bash completion reads it.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "eprom/programmer_kinds.h"

namespace vsk::cli {

void add_types_command(CLI::App& app, const ProgrammerKinds& kinds) {
  auto* cmd = app.add_subcommand("types",
                                 "List the programmers (--programmer) and the EPROM types (--type) each takes,\n"
                                 "one programmer a line: NAME: TYPES (what it is)");
  add_common_flags(*cmd);
  cmd->callback([&kinds] {
    for (const ProgrammerKind& k : kinds.rows())
      std::cout << k.name << ": " << type_words(k) << " (" << k.description << ")\n";
    std::cout << std::flush;
    if (!std::cout) throw CommandFailure(kExitFailure, "cannot write the output");
  });
}

}  // namespace vsk::cli
