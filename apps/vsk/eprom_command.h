#pragma once
// What the EPROM commands share (burn, read, verify, blank, erase, and diff
// when it reads an EPROM): the programmer options read from the table of
// programmer kinds, the image of a file, the run with its progress line, and
// the exit statuses.
#include <filesystem>
#include <functional>
#include <string>

#include "apps/vsk/log_row.h"
#include "eprom/eprom_sequences.h"
#include "eprom/programmer_choice.h"
#include "eprom/programmer_kinds.h"
#include "model/working_image.h"

namespace CLI {
class App;
}

namespace vsk::cli {

// Exit statuses of the EPROM commands (0 and 2 as for every command).
inline constexpr int kExitNotReady = 3;    // programmer missing, busy, silent, link test failed
inline constexpr int kExitNotBlank = 4;
inline constexpr int kExitTimeout = 5;     // a time-out or a line error
inline constexpr int kExitMismatch = 6;
inline constexpr int kExitRefused = 7;     // no whole radio image in the EPROM
inline constexpr int kExitDifferent = 8;   // verify found differences

struct ProgrammerOptions {
  std::string programmer;  // a kind's name, or empty: from setup.vsk
  std::string port;        // empty: from vaskor.conf
  std::string type = "2732";
  std::string settings;    // --settings FILE; empty: the vaskor.conf found
};

// Adds --programmer (the kinds' names), --port, --type and --settings, and
// the exit statuses to the help.
void add_programmer_options(CLI::App& command, ProgrammerOptions& options, const ProgrammerKinds& kinds);
// --programmer alone, for commands that take no EPROM type.
void add_programmer_kind_option(CLI::App& command, std::string& programmer, const ProgrammerKinds& kinds);

// The programmer the options, setup.vsk and vaskor.conf name. Throws
// CommandFailure(kExitUsage) for a type the kind does not take.
ProgrammerChoice chosen_programmer(const ProgrammerOptions& options, const ProgrammerKinds& kinds);

using EpromRun = std::function<OperationRecord(const ProgrammerAt& at, const Work& work)>;

// Runs the operation on the chosen programmer (opened for it and let go
// after) with a progress line on a terminal; `verb` names the work. Ctrl-C
// stops it in order at its next step. Its end leaves a row in the workshop's
// log, with what `row` adds.
OperationRecord run_on_programmer(const ProgrammerChoice& choice, const std::string& verb, const EpromRun& run,
                                  const LogRow& row = {});

// The exit status of a record.
int exit_status(const OperationRecord& record);
// Throws CommandFailure with the record's status and reason when it did not
// succeed; `hint` is added in brackets to a refused EPROM.
void fail_unless_ok(const OperationRecord& record, const std::string& hint = "");

// A radio of a fleet that vsk fleet built: --fleet DIR --radio NAME.
struct FleetRadioOptions {
  std::string fleet;
  std::string radio;
};
void add_fleet_radio_options(CLI::App& command, FleetRadioOptions& options);

// The image file of the fleet's radio and words naming it ("radio R1, EPROM
// number 4711, checksum 0x1A2B"), with its image checked against the
// checksum the manifest lists. Throws CommandFailure(kExitUsage).
// `data_file`, when given, gets the radio's data file.
std::filesystem::path fleet_radio_file(const FleetRadioOptions& options, const std::string& templates,
                                       std::string& words, EpromImage& image,
                                       std::filesystem::path* data_file = nullptr);

// FILE, or --fleet and --radio: exactly one of them.
void check_file_or_fleet(const std::string& file, const FleetRadioOptions& options);

// The 4096 bytes of a file ("-": the standard input), to burn or to compare (see eprom_image_of);
// with `check_whole`, it must also be a whole radio image (checksum and a
// known software version), whatever the kind of file.
// Throws CommandFailure(kExitUsage).
EpromImage image_for_file(const std::filesystem::path& file, const std::string& templates, bool check_whole);

}  // namespace vsk::cli
