// vsk: the command-line companion. Each subcommand registers itself from its
// own file under vsk/.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

#include "apps/vsk/command.h"

namespace vsk::cli {

void add_common_flags(CLI::App& command) {
  command.set_version_flag("--version", std::string("vsk ") + VASKOR_VERSION);
}

}  // namespace vsk::cli

int main(int argc, char** argv) {
  using namespace vsk::cli;
  CLI::App app{"Command-line companion of the radio programming toolset"};
  app.name("vsk");
  add_common_flags(app);
  app.require_subcommand(1);
  app.footer("Exit status: 0 on success, 1 when the command failed, 2 when the command line was refused;\n"
             "burn, read and verify tell their failures apart (see their --help).");

  add_show_command(app);
  add_build_command(app);
  add_convert_command(app);
  add_burn_command(app);
  add_read_command(app);
  add_verify_command(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "vsk: " << e.what() << " (see vsk --help)\n";
    return kExitUsage;
  } catch (const CommandFailure& e) {
    std::cerr << "vsk: " << e.what() << '\n';
    return e.status;
  } catch (const std::exception& e) {
    std::cerr << "vsk: " << e.what() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}
