// vsk verify: an EPROM against a file's image.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"

namespace vsk::cli {
namespace {

struct VerifyOptions {
  ProgrammerOptions programmer;
  std::string file;
  std::string templates;
  FleetRadioOptions fleet;
};

std::string hex(unsigned v, int digits) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

void run_verify(const VerifyOptions& options) {
  check_file_or_fleet(options.file, options.fleet);
  EpromImage expected{};
  std::string source = options.file, radio;
  if (options.fleet.fleet.empty()) expected = image_for_file(options.file, options.templates, false);
  else source = fleet_radio_file(options.fleet, options.templates, radio, expected).string();
  const ProgrammerChoice choice = chosen_programmer(options.programmer);
  EpromImage chip{};
  run_job(
      choice, "reading",
      // The bytes are compared whatever software version they name.
      [&](SerialLink& link, std::uint8_t type, const JobProgress& p) {
        return serial_read(link, type, chip, p, VersionCheck::any_version);
      },
      [&](Ps852Link& link, const JobProgress& p) { return ps852_read(link, chip, p, VersionCheck::any_version); });
  std::size_t differences = 0;
  std::size_t first = 0;
  for (std::size_t a = kEpromSize; a-- > 0;) {
    if (chip[a] != expected[a]) {
      ++differences;
      first = a;
    }
  }
  if (differences != 0) {
    throw CommandFailure(kExitDifferent,
                         "the EPROM differs from " + source + " at " + std::to_string(differences) +
                             (differences == 1 ? " address" : " addresses") + ", first at " + hex(first, 3) +
                             " (EPROM " + hex(chip[first], 2) + ", file " + hex(expected[first], 2) + ")");
  }
  std::cout << "EPROM matches " << source << " (" << (radio.empty() ? "" : radio + "; ") << programmer_label(choice)
            << ")\n";
}

}  // namespace

void add_verify_command(CLI::App& app) {
  auto options = std::make_shared<VerifyOptions>();
  auto* cmd = app.add_subcommand("verify", "Read an EPROM and compare it with the image of a file.");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, options->programmer);
  add_templates_option(*cmd, options->templates);
  cmd->add_option("FILE", options->file, "Data file, parameter-set JSON, .bin or .int image");
  add_fleet_radio_options(*cmd, options->fleet);
  cmd->callback([options] { run_verify(*options); });
}

}  // namespace vsk::cli
