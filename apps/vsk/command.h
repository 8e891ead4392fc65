#pragma once
// The subcommands of `vsk`. Each command lives in its own file and registers
// itself on the top-level app; a command reports a failure by throwing
// CommandError (or any std::exception), which main turns into one line
// "vsk: ..." on stderr and a non-zero exit status.
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace vsk::cli {

// A failure the user can act on (a bad file, a refused value).
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A failure with its own exit status (the EPROM commands document theirs).
struct CommandFailure : CommandError {
  CommandFailure(int status, const std::string& what) : CommandError(what), status(status) {}
  int status;
};

// Exit statuses of `vsk`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the command ran and failed
inline constexpr int kExitUsage = 2;    // the command line was refused

// Adds --help and --version to a subcommand, as on the top-level app.
void add_common_flags(CLI::App& command);

void add_show_command(CLI::App& app);
void add_build_command(CLI::App& app);
void add_convert_command(CLI::App& app);
void add_burn_command(CLI::App& app);
void add_read_command(CLI::App& app);
void add_verify_command(CLI::App& app);

}  // namespace vsk::cli
