// vsk burn: a file's image into an EPROM.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"

namespace vsk::cli {
namespace {

struct BurnOptions {
  ProgrammerOptions programmer;
  std::string file;
  std::string templates;
  bool raw = false;
  FleetRadioOptions fleet;
};

void run_burn(const BurnOptions& options) {
  check_file_or_fleet(options.file, options.fleet);
  EpromImage image{};
  std::string source = options.file, radio;
  if (options.fleet.fleet.empty()) image = image_for_file(options.file, options.templates, !options.raw);
  else source = fleet_radio_file(options.fleet, options.templates, radio, image).string();
  const ProgrammerChoice choice = chosen_programmer(options.programmer);
  run_job(
      choice, "burning",
      [&](SerialLink& link, std::uint8_t type, const JobProgress& p) { return serial_burn(link, type, image, p); },
      [&](Ps852Link& link, const JobProgress& p) { return ps852_burn(link, image, p); });
  std::cout << "EPROM programmed from " << source << " (" << (radio.empty() ? "" : radio + "; ")
            << programmer_label(choice) << ")\n";
}

}  // namespace

void add_burn_command(CLI::App& app) {
  auto options = std::make_shared<BurnOptions>();
  auto* cmd = app.add_subcommand(
      "burn",
      "Burn an EPROM: from a .dat data file or a parameter-set .json (converted first), or a\n"
      ".bin / .int image as it is, if it is a whole radio image. The EPROM must be blank.");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, options->programmer);
  add_templates_option(*cmd, options->templates);
  cmd->add_flag("--raw", options->raw,
                "Burn a .bin or .int image even when its checksum or software version byte is not that of a radio");
  cmd->add_option("FILE", options->file, "Data file, parameter-set JSON, .bin or .int image");
  add_fleet_radio_options(*cmd, options->fleet);
  cmd->callback([options] { run_burn(*options); });
}

}  // namespace vsk::cli
