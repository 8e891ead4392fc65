// What every subcommand of vsk uses: failures in words, the common flags, the
// settings file, the templates folder, the format a file was read as.
#include "apps/vsk/command.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "formats/data_folders.h"
#include "formats/file_formats.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "platform/file_read.h"
#include "formats/outcome_text.h"
#include "platform/settings.h"

namespace vsk::cli {

// Reports failures by throwing CommandFailure, so a caller simply carries on after a step that
// returned. The input side runs from read_input to loaded_set, which lays the file's values over
// fresh defaults and tells on stderr how the bytes were taken. The output side refuses binary data
// on a terminal and checks that the standard output really took the bytes.
void fail(int status, const Outcome& outcome, const std::string& hint) {
  throw CommandFailure(status, describe(outcome) + (hint.empty() ? "" : " (" + hint + ")"));
}

void add_common_flags(CLI::App& command) {
  // The report's last line without its newline: the flag adds one.
  command.set_version_flag("--version", [] {
    // Built inside the callback, so the settings files are looked up only when --version is asked
    // for.
    std::string text = std::string("vsk ") + VASKOR_VERSION + "\n" + settings_files_report({}, true);
    text.pop_back();
    return text;
  });
}

void add_settings_option(CLI::App& command, std::string& settings) {
  // CLI11 checks the file while parsing, so a missing one is refused before the command's callback
  // runs.
  command.add_option("--settings", settings, "read the settings from FILE instead of the vaskor.conf found")
      ->option_text("FILE")
      ->check(CLI::ExistingFile);
}

void add_templates_option(CLI::App& command, std::string& templates) {
  command.add_option("--templates", templates, "look for the firmware templates in DIR first, before the current directory")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory);
}

bool is_standard_stream(const std::string& file) { return file == "-"; }

Outcome read_input(const std::string& file, Input& input) {
  if (!is_standard_stream(file)) {
    input.name = file;
    return read_parameter_file(file, input.bytes);
  }
  input.name = kStandardInput;
  // Asks for one byte more than the largest format holds, so that input that is too long does not
  // pass for a full-sized file cut off at the limit.
  return read_standard_input(largest_format_size() + 1, input.bytes);
}

WorkingData loaded_set(const std::string& file, const std::string& today) {
  WorkingData data;
  // The defaults must be set before loading, because load_parameter_bytes writes over them; in the
  // other order they would wipe out the loaded values.
  reset_parameters(data, today);
  Input input;
  if (Outcome read = read_input(file, input); !read.ok()) fail(kExitFailure, read);
  FormatTaken taken;
  if (Outcome loaded = load_parameter_bytes(input.name, input.bytes, data, today, &taken); !loaded.ok())
    fail(kExitFailure, loaded);
  tell_format(input.name, taken);
  return data;
}

void check_standard_output(const std::string& option, const std::string& file, Format format) {
  // Passes names other than "-", text formats, and an output that is a file or a pipe, for which
  // isatty does not return 1.
  if (!is_standard_stream(file) || !file_format(format).binary || ::isatty(STDOUT_FILENO) != 1) return;
  throw CommandFailure(kExitUsage, option + " -: " + std::string(file_format(format).a_name) +
                                       " is binary and is not written to a terminal; redirect the standard "
                                       "output or name a file");
}

void write_standard_output(std::string_view bytes) {
  // Cleared first so that an error left by an earlier call is not reported as the cause. If it is
  // still 0 after a failed write, the message gives no cause.
  errno = 0;
  if (std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && std::cout.flush()) return;
  throw CommandFailure(kExitFailure, std::string("the standard output cannot be written") +
                                         (errno ? std::string(": ") + std::strerror(errno) : ""));
}

void tell_format(const std::filesystem::path& file, const FormatTaken& taken) {
  if (const std::string note = format_note(file, taken, file != kStandardInput); !note.empty())
    std::cerr << "vsk: " << note << '\n';
}

DataFolders data_folders(const std::string& templates) {
  DataFolders folders;
  // The folder goes into the list searched first; with no --templates the default folders stay as
  // they are.
  if (!templates.empty()) folders.first.push_back(templates);
  return folders;
}

}  // namespace vsk::cli
