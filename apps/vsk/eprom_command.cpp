#include "apps/vsk/eprom_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>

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

namespace vsk::cli {
namespace {

int exit_status(JobStatus status) {
  switch (status) {
    case JobStatus::ok: return kExitOk;
    case JobStatus::not_ready: return kExitNotReady;
    case JobStatus::not_blank: return kExitNotBlank;
    case JobStatus::timeout: return kExitTimeout;
    case JobStatus::mismatch: return kExitMismatch;
    case JobStatus::refused: return kExitRefused;
    case JobStatus::interrupted: break;
  }
  return kExitFailure;
}

const char* const kExitHelp =
    "Exit status: 0 done, 1 a simulator option or chip file that does not work, 2 bad command\n"
    "line, or a file that gives no image (unreadable, no firmware template, not a whole radio\n"
    "image without --raw), 3 programmer not reachable or not\n"
    "answering (link test failed), 4 EPROM not blank, 5 time-out (the address is named),\n"
    "6 EPROM reads back wrong (the address is named), 7 EPROM holds no known software\n"
    "version, 8 verify found differences, 128 + the signal when stopped by one (130 Ctrl-C,\n"
    "143 SIGTERM, 129 SIGHUP): the address reached is named and the port released, and an\n"
    "EPROM that was being programmed is partly programmed (its next blank check refuses it);\n"
    "a second Ctrl-C ends at once.\n"
    "Device \"sim\" is the simulated programmer; its EPROM is kept in .sim-eprom.bin in the\n"
    "current folder, or in PATH with \"sim:eprom=PATH\". Further options, joined by commas,\n"
    "are for tests: timeout=MS, paced, silent, wrong-echo=N, silent-at=ADDR, mismatch-at=ADDR,\n"
    "line-error-at=ADDR (serial); dead-low, dead-high, access-cost=US (PS 852).";

}  // namespace

void add_programmer_options(CLI::App& command, ProgrammerOptions& options) {
  command.add_option("--programmer", options.programmer,
                     "serial (PGS 49, PROM 1000) or ps852; default from setup.vsk")
      ->check(CLI::IsMember({"serial", "ps852"}));
  command.add_option("--port", options.port,
                     "Device, e.g. /dev/ttyUSB0, /dev/parport0 or sim; default from vaskor.conf");
  command.add_option("--type", options.type, "EPROM type: 2732, 2732A or 2764")
      ->check([](const std::string& t) { return parse_eprom_type(t) ? "" : "expected 2732, 2732A or 2764"; })
      ->capture_default_str();
  command.footer(kExitHelp);
}

ProgrammerChoice chosen_programmer(const ProgrammerOptions& options) {
  SetupRecord setup;
  std::string notice;
  if (auto file = find_data_file(setup_file_name, DataFolders{})) {
    if (Outcome read = read_setup_file(*file, setup, &notice); !read.ok())
      std::cerr << "vsk: " << describe(read) << "; the serial programmer is assumed\n";
    else if (!notice.empty())
      std::cerr << "vsk: " << notice << '\n';
  }
  std::vector<std::string> errors;
  const Settings settings = load_settings(find_settings_file(), errors);
  for (const auto& e : errors) std::cerr << "vsk: " << cp437_to_utf8(e) << '\n';
  return choose_programmer(options.programmer, options.port, *parse_eprom_type(options.type), setup, settings);
}

void run_job(const ProgrammerChoice& choice, const std::string& verb, const SerialJob& serial, const Ps852Job& ps852) {
  ProgressLine line(verb);
  const JobProgress progress = [&](std::size_t done, std::size_t total, std::uint16_t a) { line.update(done, total, a); };
  const auto warn = [](const std::string& w) { std::cerr << "vsk: " << w << '\n'; };
  // A programmer that is off or not connected keeps the set-up waiting for
  // every try: say what is awaited, and each try as it starts.
  const SerialJob told_serial = [&](SerialLink& link, std::uint8_t type, const JobProgress& p) {
    const auto limit = std::chrono::ceil<std::chrono::seconds>(serial_setup_limit(link.timeouts));
    link.on_attempt = [&line, &choice, limit](int attempt) {
      if (attempt == 1)
        line.note("waiting for the programmer at " + choice.device + " to answer (" +
                  std::to_string(kSerialTypeAttempts) + " tries, " + std::to_string(limit.count()) + " s at most)");
      else
        line.note("no answer yet; trying again (" + std::to_string(attempt) + " of " +
                  std::to_string(kSerialTypeAttempts) + ")");
    };
    return serial(link, type, p);
  };
  // Ctrl-C stops the job at its next step, so that the port is released and
  // the address reached is told.
  ProgrammerRun run;
  {
    InterruptGuard stop_in_order;
    run = run_on_programmer(choice, told_serial, ps852, progress, warn);
  }
  line.end();
  switch (run.device) {
    case ProgrammerRun::Device::unreachable: throw CommandFailure(kExitNotReady, run.device_error);
    case ProgrammerRun::Device::bad_name: throw CommandFailure(kExitUsage, run.device_error);
    case ProgrammerRun::Device::failed: throw CommandFailure(kExitFailure, run.device_error);
    case ProgrammerRun::Device::opened: break;
  }
  if (run.result.status == JobStatus::interrupted) throw CommandFailure(128 + run.result.answer, describe(run.result));
  if (run.result.status != JobStatus::ok) throw CommandFailure(exit_status(run.result.status), describe(run.result));
}

EpromImage image_for_file(const std::filesystem::path& file, const std::string& templates, bool check_whole) {
  EpromImage image{};
  if (Outcome o = eprom_image_of(file, data_folders(templates), local_today(), image); !o.ok()) fail(kExitUsage, o);
  // A parameter set converted with a software version no EPROM read takes
  // is refused too: a burn would give an EPROM that nothing reads back.
  if (check_whole) {
    if (Outcome o = check_radio_image(image); !o.ok()) {
      o.path = file;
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
                                       std::string& words, EpromImage& image) {
  ManifestEntry entry;
  if (Outcome o = find_fleet_radio(options.fleet, options.radio, entry); !o.ok()) fail(kExitUsage, o);
  const std::filesystem::path file = std::filesystem::path(options.fleet) / entry.bin;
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
