#include "apps/vsk/eprom_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "apps/vsk/command.h"
#include "formats/data_folders.h"
#include "formats/outcome_text.h"
#include "formats/fleet.h"
#include "image/image_layout.h"
#include "formats/parameter_set.h"
#include "formats/setup_file.h"
#include "model/cp437.h"
#include "platform/interrupt.h"
#include "platform/local_date.h"
#include "platform/progress_line.h"
#include "platform/settings.h"

namespace vsk::cli {
namespace {

const char* const kExitHelp =
    "Exit status: 0 done, 1 the simulated EPROM's file cannot be read or written, 2 bad command\n"
    "line, a simulator option that is not taken, an EPROM type the programmer does not take, or a\n"
    "file that gives no image (unreadable, no firmware template, not a whole radio image without\n"
    "--raw), 3 programmer not reachable or not answering (link test failed), 4 EPROM not blank\n"
    "(the first programmed address is named), 5 time-out or line error (the address is named),\n"
    "6 EPROM reads back wrong (the address is named), 7 EPROM holds no whole radio image: no known\n"
    "software version, or a checksum that its bytes do not give (stored and computed are named),\n"
    "8 verify found differences, 128 + the signal when stopped by one (130 Ctrl-C, 143 SIGTERM,\n"
    "129 SIGHUP): the address reached is named and the port released, and an EPROM that was being\n"
    "programmed is partly programmed (its next blank check refuses it); a second Ctrl-C ends at\n"
    "once.\n"
    "Device \"sim\" is the simulated programmer; its EPROM is kept in sim-eprom.bin in\n"
    "$XDG_STATE_HOME/vaskor (~/.local/state/vaskor), or in PATH with \"sim:eprom=PATH\".\n"
    "Further options, joined by commas, are for tests: timeout=MS, paced, silent,\n"
    "wrong-echo=N, silent-at=ADDR, mismatch-at=ADDR, garbage-at=ADDR (serial); dead-low,\n"
    "dead-high, access-cost=US (PS 852). A line error cannot be simulated: its pseudo-terminal\n"
    "carries none.";

std::vector<std::string> kind_names(const ProgrammerKinds& kinds) {
  std::vector<std::string> names;
  for (const auto& k : kinds.rows()) names.push_back(k.name);
  return names;
}

std::string kinds_help(const ProgrammerKinds& kinds) {
  std::string help;
  const auto& rows = kinds.rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    help += (i == 0 ? "" : i + 1 == rows.size() ? " or " : ", ") + rows[i].name + " (" + rows[i].description + ")";
  return help + "; default from setup.vsk (vsk types lists the EPROM types each takes)";
}

// What the terminal is told while a serial programmer is set up: a programmer
// that is off or not connected keeps the set-up waiting for every try.
SetUpTry told_tries(ProgressLine& line, const std::string& device) {
  return [&line, device](int attempt, int attempts, Micros longest) {
    const auto limit = std::chrono::ceil<std::chrono::seconds>(longest);
    if (attempt == 1)
      line.note("waiting for the programmer at " + device + " to answer (" + std::to_string(attempts) + " tries, " +
                std::to_string(limit.count()) + " s at most)");
    else
      line.note("no answer yet; trying again (" + std::to_string(attempt) + " of " + std::to_string(attempts) + ")");
  };
}

}  // namespace

void add_programmer_kind_option(CLI::App& command, std::string& programmer, const ProgrammerKinds& kinds) {
  command.add_option("--programmer", programmer, kinds_help(kinds))->check(CLI::IsMember(kind_names(kinds)));
}

void add_programmer_options(CLI::App& command, ProgrammerOptions& options, const ProgrammerKinds& kinds) {
  add_programmer_kind_option(command, options.programmer, kinds);
  command.add_option("--port", options.port,
                     "Device, e.g. /dev/ttyUSB0, /dev/parport0 or sim; default from vaskor.conf");
  command.add_option("--type", options.type, "EPROM type: 2732, 2732A or 2764, as the programmer takes it")
      ->check([](const std::string& t) { return parse_eprom_type(t) ? "" : "expected 2732, 2732A or 2764"; })
      ->capture_default_str();
  add_settings_option(command, options.settings);
  command.footer(kExitHelp);
}

ProgrammerChoice chosen_programmer(const ProgrammerOptions& options, const ProgrammerKinds& kinds) {
  SetupRecord setup;
  std::string notice;
  if (auto file = find_settings_file(kSetupFileName, settings_folders()); !file.empty()) {
    if (Outcome read = read_setup_file(file, setup, &notice); !read.ok())
      std::cerr << "vsk: " << describe(read) << "; the " << kinds.for_setup(0).title << " is assumed\n";
    else if (!notice.empty())
      std::cerr << "vsk: " << notice << '\n';
  }
  std::vector<std::string> errors;
  const Settings settings = load_settings(find_settings_file(options.settings), errors);
  for (const auto& e : errors) std::cerr << "vsk: " << cp437_to_utf8(e) << '\n';
  const ProgrammerChoice choice =
      choose_programmer(kinds, options.programmer, options.port, *parse_eprom_type(options.type), setup, settings);
  if (!choice.kind) throw CommandFailure(kExitUsage, "no programmer named " + options.programmer);
  if (!choice.kind->takes(choice.type))
    throw CommandFailure(kExitUsage, "the " + choice.kind->title + " takes the EPROM types " +
                                         type_words(*choice.kind, ", ") + ", not " + eprom_type_word(choice.type));
  return choice;
}

OperationRecord run_on_programmer(const ProgrammerChoice& choice, const std::string& verb, const EpromRun& run,
                                  const LogRow& row) {
  ProgressLine line(verb);
  SystemClock clock;
  Work work(clock);
  work.progress = [&](std::size_t done, std::size_t total, std::uint16_t a) { line.update(done, total, a); };
  work.interruption = [] { return pending_interrupt(); };
  work.set_up_try = told_tries(line, choice.device);
  const auto warn = [](const std::string& w) { std::cerr << "vsk: " << w << '\n'; };
  OperationRecord record;
  {
    // Ctrl-C stops the work at its next step, so that the port is released
    // and the address reached is told.
    InterruptGuard stop_in_order;
    record = run(ProgrammerAt(*choice.kind, choice.device, choice.type, warn), work);
  }
  line.end();
  log_eprom_operation(record, row);
  return record;
}

int exit_status(const OperationRecord& record) {
  switch (record.status) {
    case OperationStatus::ok: return kExitOk;
    case OperationStatus::not_ready:
    case OperationStatus::unreachable: return kExitNotReady;
    case OperationStatus::not_blank: return kExitNotBlank;
    case OperationStatus::timeout:
    case OperationStatus::line_error: return kExitTimeout;
    case OperationStatus::mismatch: return kExitMismatch;
    case OperationStatus::refused:
    case OperationStatus::bad_checksum: return kExitRefused;
    case OperationStatus::different: return kExitDifferent;
    case OperationStatus::interrupted: return 128 + record.answer;
    case OperationStatus::cannot_erase:
    case OperationStatus::bad_device: return kExitUsage;
    case OperationStatus::device_failed: return kExitFailure;
  }
  return kExitFailure;
}

void fail_unless_ok(const OperationRecord& record, const std::string& hint) {
  if (record.ok()) return;
  const bool refused = record.status == OperationStatus::refused || record.status == OperationStatus::bad_checksum;
  throw CommandFailure(exit_status(record), record.reason + (refused && !hint.empty() ? "; " + hint : ""));
}

EpromImage image_for_file(const std::filesystem::path& file, const std::string& templates, bool check_whole) {
  EpromImage image{};
  Input input;
  if (Outcome o = read_input(file.string(), input); !o.ok()) fail(kExitUsage, o);
  FormatTaken taken;
  if (Outcome o = eprom_image_of_bytes(input.name, input.bytes, data_folders(templates), local_today(), image, &taken);
      !o.ok())
    fail(kExitUsage, o);
  tell_format(input.name, taken);
  // A parameter set converted with a software version no EPROM read takes
  // is refused too: a burn would give an EPROM that nothing reads back.
  if (check_whole) {
    if (Outcome o = check_radio_image(image); !o.ok()) {
      o.path = input.name;
      fail(kExitUsage, o, "--raw burns it as it stands");
    }
  }
  return image;
}

}  // namespace vsk::cli

namespace vsk::cli {

void add_fleet_radio_options(CLI::App& command, FleetRadioOptions& options) {
  auto* fleet = command.add_option("--fleet", options.fleet, "the folder of a fleet that vsk fleet built")
                    ->option_text("DIR");
  auto* radio = command.add_option("--radio", options.radio, "the radio of the fleet, by its name in the manifest")
                    ->option_text("NAME");
  fleet->needs(radio);
  radio->needs(fleet);
}

void check_file_or_fleet(const std::string& file, const FleetRadioOptions& options) {
  if (file.empty() == options.fleet.empty())
    throw CommandFailure(kExitUsage, file.empty() ? "name a FILE, or a fleet's radio with --fleet DIR --radio NAME"
                                                  : "name a FILE or --fleet DIR --radio NAME, not both");
}

std::filesystem::path fleet_radio_file(const FleetRadioOptions& options, const std::string& templates,
                                       std::string& words, EpromImage& image, std::filesystem::path* data_file) {
  ManifestEntry entry;
  if (Outcome o = find_fleet_radio(options.fleet, options.radio, entry); !o.ok()) fail(kExitUsage, o);
  const std::filesystem::path file = std::filesystem::path(options.fleet) / entry.bin;
  if (data_file) *data_file = std::filesystem::path(options.fleet) / entry.dat;
  image = image_for_file(file, templates, true);
  const unsigned stored = image[off::kChecksum] << 8 | image[off::kChecksum + 1];
  char sums[64];
  std::snprintf(sums, sizeof sums, "0x%04X, not the manifest's 0x%04X", stored, entry.checksum);
  if (stored != entry.checksum)
    throw CommandFailure(kExitUsage, file.string() + ": its checksum is " + sums +
                                         " (the file changed after the fleet was built; build it again)");
  std::snprintf(sums, sizeof sums, "0x%04X", entry.checksum);
  words = "radio " + entry.name + ", EPROM number " + std::to_string(entry.prom_number) + ", checksum " + sums;
  return file;
}

}  // namespace vsk::cli
