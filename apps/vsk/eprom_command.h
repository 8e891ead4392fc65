#pragma once
// What `vsk burn`, `vsk read` and `vsk verify` share: the programmer options,
// the choice of programmer, the image of a file, progress and exit statuses.
#include <filesystem>
#include <functional>
#include <string>

#include "eprom/eprom_jobs.h"
#include "model/working_image.h"

namespace CLI {
class App;
}

namespace vsk::cli {

// Exit statuses of the EPROM commands (0 and 2 as for every command).
inline constexpr int kExitNotReady = 3;    // programmer missing, busy, silent, link test failed
inline constexpr int kExitNotBlank = 4;
inline constexpr int kExitTimeout = 5;
inline constexpr int kExitMismatch = 6;
inline constexpr int kExitRefused = 7;     // no known software version in the EPROM
inline constexpr int kExitDifferent = 8;   // verify found differences

// The help text that lists them.
std::string eprom_exit_help();

struct ProgrammerOptions {
  std::string programmer;  // "serial", "ps852" or empty: from setup.vsk
  std::string port;        // empty: from vaskor.conf
  std::string type = "2732";
};

// Adds --programmer, --port and --type.
void add_programmer_options(CLI::App& command, ProgrammerOptions& options);

// Runs `job` on the chosen programmer with a progress line on a terminal
// (`verb` names the work: "burning", "reading"). Throws CommandFailure with the
// job's exit status when it does not succeed.
using SerialJob = std::function<JobResult(SerialLink&, std::uint8_t type_code, const JobProgress&)>;
using Ps852Job = std::function<JobResult(Ps852Link&, const JobProgress&)>;
void run_on_programmer(const ProgrammerOptions& options, const std::string& verb, const SerialJob& serial,
                       const Ps852Job& ps852);

// The 4096 bytes to burn for a file: a .BIN or Intel HEX image as it is; a
// parameter-set JSON or a data file converted as the editor converts before
// burning. Throws CommandFailure(kExitUsage).
EpromImage image_for_file(const std::filesystem::path& file);

// A description of the programmer and type for result lines.
std::string programmer_label(const ProgrammerOptions& options);

}  // namespace vsk::cli
