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

void run_burn(const BurnOptions& options, const ProgrammerKinds& kinds) {
  check_file_or_fleet(options.file, options.fleet);
  EpromImage image{};
  std::string source = options.file, radio;
  std::filesystem::path job = options.file;
  if (options.fleet.fleet.empty()) image = image_for_file(options.file, options.templates, !options.raw);
  else source = fleet_radio_file(options.fleet, options.templates, radio, image, &job).string();
  const ProgrammerChoice choice = chosen_programmer(options.programmer, kinds);
  const LogRow row{&image, source, options.fleet.radio, admin_of_file(job)};
  fail_unless_ok(run_on_programmer(
      choice, "burning", [&](const ProgrammerAt& at, const Work& work) { return burn_eprom(at, image, work); }, row));
  std::cout << "EPROM programmed from " << source << " (" << (radio.empty() ? "" : radio + "; ")
            << programmer_label(choice) << ")\n";
}

}  // namespace

void add_burn_command(CLI::App& app, const ProgrammerKinds& kinds) {
  auto options = std::make_shared<BurnOptions>();
  auto* cmd = app.add_subcommand(
      "burn",
      "Burn an EPROM: from a .dat data file or a parameter-set .json (converted first), or a\n"
      ".bin / .int image as it is, if it is a whole radio image. The EPROM must be blank: a\n"
      "programmed one is refused with its first programmed address.");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, options->programmer, kinds);
  add_templates_option(*cmd, options->templates);
  cmd->add_flag("--raw", options->raw,
                "Burn a .bin or .int image even when its checksum or software version byte is not that of a radio");
  cmd->add_option("FILE", options->file, "Data file, parameter-set JSON or an image in any format; - reads the standard input");
  add_fleet_radio_options(*cmd, options->fleet);
  cmd->callback([options, &kinds] { run_burn(*options, kinds); });
}

}  // namespace vsk::cli
