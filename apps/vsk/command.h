#pragma once
// The subcommands of `vsk`. Each command lives in its own file and registers
// itself on the top-level app; a command reports a failure by throwing
// CommandFailure, which main turns into one line "vsk: ..." on stderr and its
// exit status.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"

namespace CLI {
class App;
}

namespace vsk {
class ProgrammerKinds;
struct DataFolders;
struct ParameterOutput;
struct WorkingData;
struct FormatTaken;
enum class Format : std::uint8_t;
}

namespace vsk::cli {

// Exit statuses of `vsk`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the command ran and failed
inline constexpr int kExitUsage = 2;    // the command line was refused

// A failure with its exit status and its words.
struct CommandFailure : std::runtime_error {
  CommandFailure(int status, const std::string& what) : std::runtime_error(what), status(status) {}
  int status;
};

// Throws the outcome's failure in plain words; `hint` is added in brackets.
[[noreturn]] void fail(int status, const Outcome& outcome, const std::string& hint = "");

// Adds --help and --version to a subcommand, as on the top-level app.
void add_common_flags(CLI::App& command);

// Adds --settings FILE, a settings file used instead of the one found.
void add_settings_option(CLI::App& command, std::string& settings);

// Adds --templates DIR, a folder that must exist.
void add_templates_option(CLI::App& command, std::string& templates);
// The data folders with the --templates folder (if any) first.
DataFolders data_folders(const std::string& templates);
// Writes the outputs (those with a file name) as one set, or fails saying
// which of them were replaced.
void save_outputs(const std::vector<ParameterOutput>& outputs, WorkingData& data, const DataFolders& folders);
// A file's format is told by its extension: refuses, as a mistake on the
// command line, an output `file` of `option` that writes `format` when its
// name ends in the extension of another format. Other names pass.
void check_output_kind(const std::string& option, const std::string& file, Format format);
// "-" as a file a command reads is its standard input, as an output its
// standard output.
bool is_standard_stream(const std::string& file);
// How messages name the standard input.
inline constexpr std::string_view kStandardInput = "standard input";
// The bytes of a file a command reads: at most as many as a file of the
// format its name says takes (any format, when it says none), or those of the
// standard input for "-", which messages name "standard input".
struct Input {
  std::filesystem::path name;
  std::string bytes;
};
Outcome read_input(const std::string& file, Input& input);
// The parameter set in a file ("-": the standard input) in any format, over
// the defaults of `today`; fails the command when it cannot be read.
WorkingData loaded_set(const std::string& file, const std::string& today);
// Refuses, before anything is done, an output "-" of `option` in a binary
// format (a data file, an EPROM image) when the standard output is a
// terminal.
void check_standard_output(const std::string& option, const std::string& file, Format format);
// Writes the bytes to the standard output, or fails the command.
void write_standard_output(std::string_view bytes);
// Tells on stderr which format a file whose name says none was read as.
void tell_format(const std::filesystem::path& file, const FormatTaken& taken);
// Refuses two outputs that name the same file: the second would replace the
// first.
void check_distinct_outputs(const std::string& option_a, const std::string& a, const std::string& option_b,
                            const std::string& b);

void add_show_command(CLI::App& app);
void add_build_command(CLI::App& app);
void add_convert_command(CLI::App& app);
void add_channels_command(CLI::App& app);
void add_fleet_command(CLI::App& app);

// The EPROM commands, on the programmers of `kinds`, which must outlive the
// app.
void add_burn_command(CLI::App& app, const ProgrammerKinds& kinds);
void add_read_command(CLI::App& app, const ProgrammerKinds& kinds);
void add_verify_command(CLI::App& app, const ProgrammerKinds& kinds);
void add_blank_command(CLI::App& app, const ProgrammerKinds& kinds);
// `status` becomes 1 when the sets differ: a result, not a failure, so it
// is no exception either (a program's first throw costs a short command a
// tenth of its time).
void add_diff_command(CLI::App& app, const ProgrammerKinds& kinds, int& status);
void add_erase_command(CLI::App& app, const ProgrammerKinds& kinds);
void add_types_command(CLI::App& app, const ProgrammerKinds& kinds);
void add_log_command(CLI::App& app);

}  // namespace vsk::cli
