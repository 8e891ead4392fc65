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
  bool raw = false;
};

std::string hex(unsigned v, int digits) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

void run_verify(const VerifyOptions& options, const ProgrammerKinds& kinds) {
  check_file_or_fleet(options.file, options.fleet);
  EpromImage expected{};
  std::string source = options.file, radio;
  std::filesystem::path job = options.file;
  if (options.fleet.fleet.empty()) expected = image_for_file(options.file, options.templates, false);
  else source = fleet_radio_file(options.fleet, options.templates, radio, expected, &job).string();
  const ProgrammerChoice choice = chosen_programmer(options.programmer, kinds);
  EpromImage chip{};
  // The bytes are compared whatever software version they name; without
  // --raw the image read must hold the checksum its bytes give.
  const OperationRecord record = run_on_programmer(
      choice, "reading",
      [&](const ProgrammerAt& at, const Work& work) { return verify_eprom(at, expected, chip, !options.raw, work); },
      LogRow{&expected, source, options.fleet.radio, admin_of_file(job)});
  if (record.status == OperationStatus::different) {
    const unsigned first = *record.address;
    throw CommandFailure(kExitDifferent,
                         "the EPROM differs from " + source + " at " + std::to_string(record.cells) +
                             (record.cells == 1 ? " address" : " addresses") + ", first at " + hex(first, 3) +
                             " (EPROM " + hex(chip[first], 2) + ", file " + hex(expected[first], 2) + ")" +
                             (record.checksum.holds() ? std::string()
                                                      : "; its image fails its checksum too: stored " +
                                                            hex(record.checksum.stored, 4) + ", computed " +
                                                            hex(record.checksum.computed, 4)));
  }
  fail_unless_ok(record, "--raw compares it as it is");
  std::cout << "EPROM matches " << source << " (" << (radio.empty() ? "" : radio + "; ") << programmer_label(choice)
            << ")\n";
}

}  // namespace

void add_verify_command(CLI::App& app, const ProgrammerKinds& kinds) {
  auto options = std::make_shared<VerifyOptions>();
  auto* cmd = app.add_subcommand("verify",
                                 "Read an EPROM and compare it with the image of a file. An EPROM whose image fails\n"
                                 "its checksum and complement (819-822) is refused.");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, options->programmer, kinds);
  add_templates_option(*cmd, options->templates);
  cmd->add_option("FILE", options->file, "Data file, parameter-set JSON or an image in any format; - reads the standard input");
  add_fleet_radio_options(*cmd, options->fleet);
  cmd->add_flag("--raw", options->raw, "Compare an EPROM whose image fails its checksum and complement too");
  cmd->callback([options, &kinds] { run_verify(*options, kinds); });
}

}  // namespace vsk::cli
