// vsk: the command-line companion. Each subcommand registers itself from its
// own file under vsk/.
#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <string_view>
#include <iostream>

#include "apps/vsk/command.h"
#include "formats/data_folders.h"
#include "formats/outcome_text.h"
#include "formats/parameter_set.h"

namespace vsk::cli {

void fail(int status, const Outcome& outcome, const std::string& hint) {
  throw CommandFailure(status, describe(outcome) + (hint.empty() ? "" : " (" + hint + ")"));
}

void add_common_flags(CLI::App& command) {
  command.set_version_flag("--version", std::string("vsk ") + VASKOR_VERSION);
}

void add_templates_option(CLI::App& command, std::string& templates) {
  command.add_option("--templates", templates, "look for the firmware templates in DIR first, before the current directory")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory);
}

DataFolders data_folders(const std::string& templates) {
  DataFolders folders;
  if (!templates.empty()) folders.first.push_back(templates);
  return folders;
}

void save_outputs(const std::vector<ParameterOutput>& outputs, WorkingData& data, const DataFolders& folders) {
  std::vector<ParameterOutput> named;
  for (const ParameterOutput& output : outputs)
    if (!output.file.empty()) named.push_back(output);
  std::size_t replaced = 0;
  const Outcome saved = save_parameter_files(named, data, folders, replaced);
  if (saved.ok()) return;
  std::string hint;
  if (named.size() > 1 && replaced == 0) hint = "no output was replaced";
  if (replaced > 0) {
    hint = "only ";
    for (std::size_t i = 0; i < replaced; ++i) hint += (i ? ", " : "") + named[i].file.string();
    hint += replaced == 1 ? " was replaced" : " were replaced";
  }
  fail(kExitFailure, saved, hint);
}

// An argument that the parser took for an option but that names a file: an
// existing one, or one with the extension of a file the commands take.
const char* dashed_file_name(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-' || arg.starts_with("--")) continue;
    std::error_code ec;
    if (std::filesystem::exists(std::string(arg), ec) || has_parameter_file_extension(std::string(arg)))
      return argv[i];
  }
  return nullptr;
}

}  // namespace vsk::cli

int main(int argc, char** argv) {
  using namespace vsk::cli;
  CLI::App app{"Command-line companion of the radio programming toolset"};
  app.name("vsk");
  add_common_flags(app);
  app.require_subcommand(1);
  app.footer("Exit status: 0 on success, 1 when the command failed, 2 when the command line was refused;\n"
             "burn, read and verify tell their failures apart (see their --help); diff exits 1 when the sets differ.");

  add_show_command(app);
  add_build_command(app);
  add_convert_command(app);
  add_burn_command(app);
  add_read_command(app);
  add_verify_command(app);
  add_diff_command(app);
  add_channels_command(app);
  add_fleet_command(app);
  add_erase_command(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    if (const char* file = dashed_file_name(argc, argv)) {
      std::cerr << "vsk: " << file << " is taken for an option; a file whose name begins with '-' is given as ./"
                << file << " or after -- (see vsk --help)\n";
      return kExitUsage;
    }
    std::cerr << "vsk: " << e.what() << " (see vsk --help)\n";
    return kExitUsage;
  } catch (const CommandFailure& e) {
    // A failure without words has been told already.
    if (*e.what() != '\0') std::cerr << "vsk: " << e.what() << '\n';
    return e.status;
  } catch (const std::exception& e) {
    // A fault of the program itself.
    std::cerr << "vsk: internal error: " << e.what() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}
