#pragma once
// What `vsk burn`, `vsk read` and `vsk verify` share: the programmer options,
// the image of a file, the run with its progress line and the exit statuses.
#include <filesystem>
#include <string>

#include "eprom/programmer_choice.h"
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

struct ProgrammerOptions {
  std::string programmer;  // "serial", "ps852" or empty: from setup.vsk
  std::string port;        // empty: from vaskor.conf
  std::string type = "2732";
};

// Adds --programmer, --port and --type, and the exit statuses to the help.
void add_programmer_options(CLI::App& command, ProgrammerOptions& options);

// The programmer the options, setup.vsk and vaskor.conf name.
ProgrammerChoice chosen_programmer(const ProgrammerOptions& options);

// Runs the job with a progress line on a terminal (`verb` names the work).
// Throws CommandFailure with the job's exit status when it does not succeed.
void run_job(const ProgrammerChoice& choice, const std::string& verb, const SerialJob& serial, const Ps852Job& ps852);

// A radio of a fleet that vsk fleet built: --fleet DIR --radio NAME.
struct FleetRadioOptions {
  std::string fleet;
  std::string radio;
};
void add_fleet_radio_options(CLI::App& command, FleetRadioOptions& options);

// The image file of the fleet's radio and words naming it ("radio R1, EPROM
// number 4711, checksum 0x1A2B"), with its image checked against the
// checksum the manifest lists. Throws CommandFailure(kExitUsage).
std::filesystem::path fleet_radio_file(const FleetRadioOptions& options, const std::string& templates,
                                       std::string& words, EpromImage& image);

// FILE, or --fleet and --radio: exactly one of them.
void check_file_or_fleet(const std::string& file, const FleetRadioOptions& options);

// The 4096 bytes of a file, to burn or to compare (see eprom_image_of);
// with `check_whole`, it must also be a whole radio image (checksum and a
// known software version), whatever the kind of file.
// Throws CommandFailure(kExitUsage).
EpromImage image_for_file(const std::filesystem::path& file, const std::string& templates, bool check_whole);

}  // namespace vsk::cli
