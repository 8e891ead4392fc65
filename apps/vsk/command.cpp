// What every subcommand of vsk uses: failures in words, the common flags, the
// templates folder, the format a file was read as.
#include "apps/vsk/command.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "formats/data_folders.h"
#include "formats/file_formats.h"
#include "formats/outcome_text.h"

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

void tell_format(const std::filesystem::path& file, const FormatTaken& taken) {
  if (const std::string note = format_note(file, taken); !note.empty()) std::cerr << "vsk: " << note << '\n';
}

DataFolders data_folders(const std::string& templates) {
  DataFolders folders;
  if (!templates.empty()) folders.first.push_back(templates);
  return folders;
}

}  // namespace vsk::cli
