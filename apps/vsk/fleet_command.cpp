// vsk fleet BASE FLEET.csv -o DIR: a data file and an EPROM image for every
// radio of a fleet, and the manifest that vsk burn --fleet reads.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "formats/data_folders.h"
#include "formats/fleet.h"
#include "formats/outcome_text.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "platform/file_read.h"
#include "platform/atomic_file.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

// A fleet table of thousands of radios stays far below this; a table of
// this size is read whole.
constexpr std::size_t kFleetTableLimit = 16u << 20;
// Refusals told one by one; the rest are counted.
constexpr std::size_t kToldRefusals = 20;

struct FleetOptions {
  std::string base;
  std::string table;
  std::string out;
  std::string name_column{kDefaultNameColumn};
  std::string templates;
  bool sync = false;
};

[[noreturn]] void refuse_rows(const FleetBuild& fleet, const std::string& table) {
  const std::size_t told = std::min(fleet.refused.size(), kToldRefusals);
  for (std::size_t i = 0; i + 1 < told; ++i) {
    Outcome o = fleet.refused[i];
    o.path = table;
    std::cerr << "vsk: " << describe(o) << '\n';
  }
  Outcome last = fleet.refused[told - 1];
  last.path = table;
  const std::size_t more = fleet.refused.size() - told;
  fail(kExitFailure, last,
       (more ? "and " + std::to_string(more) + " more; " : std::string()) + "nothing was written");
}

void run_fleet(const FleetOptions& opt) {
  if (opt.out.empty()) throw CommandFailure(kExitUsage, "-o '': an empty name names no folder");
  // Refused before the rows are built, which takes a while for a large fleet.
  if (Outcome o = check_fleet_folder(opt.out); !o.ok()) fail(kExitFailure, o);
  if (is_standard_stream(opt.base) && is_standard_stream(opt.table))
    throw CommandFailure(kExitUsage, "BASE and FLEET both name the standard input, which is read once");
  const WorkingData base = loaded_set(opt.base, local_today());
  const std::string table_name = is_standard_stream(opt.table) ? std::string(kStandardInput) : opt.table;
  std::string table;
  // One byte more than the limit tells a longer table from one at the limit:
  // a table cut at the limit would lose its last rows without a word.
  const Outcome read = is_standard_stream(opt.table) ? read_standard_input(kFleetTableLimit + 1, table)
                                                     : read_file(opt.table, kFleetTableLimit + 1, table);
  if (!read.ok()) fail(kExitFailure, read);
  if (table.size() == kFleetTableLimit + 1)
    throw CommandFailure(kExitFailure, table_name + ": larger than a fleet table can be (16 MiB)");
  // The table's channel plans are named from the table's own folder (the
  // current one for the standard input).
  const std::filesystem::path table_folder =
      is_standard_stream(opt.table) ? std::filesystem::path() : std::filesystem::path(opt.table).parent_path();
  const FleetBuild fleet =
      build_fleet(base, table, data_folders(opt.templates), opt.name_column, table_folder);
  if (!fleet.ok()) refuse_rows(fleet, table_name);
  for (const std::string& notice : fleet.notices) std::cerr << "vsk: " << notice << '\n';
  if (Outcome written = write_fleet(opt.out, fleet, opt.sync ? Durability::synced : Durability::unsynced);
      !written.ok())
    fail(kExitFailure, written);
  std::cout << fleet.radios.size() << (fleet.radios.size() == 1 ? " radio" : " radios") << " built into "
            << opt.out << " (" << (std::filesystem::path(opt.out) / kFleetManifest).string() << " lists them)\n";
}

}  // namespace

void add_fleet_command(CLI::App& app) {
  auto opt = std::make_shared<FleetOptions>();
  auto* cmd = app.add_subcommand("fleet", "Build a fleet: a .dat and a .bin per radio from a base set and a CSV row "
                                          "per radio, and a manifest for vsk burn --fleet");
  add_common_flags(*cmd);
  cmd->add_option("BASE", opt->base, "the base parameter set (.json, or .dat, .bin, .int; - the standard input)")->required();
  cmd->add_option("FLEET", opt->table, "the fleet table (.csv; - the standard input)")->required();
  cmd->add_option("-o,--output", opt->out, "the folder to write into (made when missing)")->required();
  cmd->add_option("--name", opt->name_column, "the column that names each radio's files")
      ->capture_default_str()
      ->option_text("COLUMN");
  add_templates_option(*cmd, opt->templates);
  cmd->add_flag("--sync", opt->sync,
                "Have the fleet on the disk before vsk ends (each file and the folder synced), not when the "
                "system writes it back");
  cmd->footer(
      "The table's header row names its columns: the name column, and any key of the parameter set by its\n"
      "path as vsk show --json writes the set (identification.prom_number, id_code, admin.customer,\n"
      "admin.remarks[0], channels[2].rx_frequency, ...). A column channels_file names a channel plan per radio\n"
      "(CSV as vsk channels import reads it, ours or CHIRP's, from the table's folder) that replaces the\n"
      "channels; an empty cell keeps the base's. Each row is the base with that row's values, checked\n"
      "as vsk build checks a set. Commas or semicolons; names of letters, digits, '-', '_' and '.', told apart\n"
      "without case. Radio NAME gets NAME.dat and NAME.bin; manifest.csv lists name, dat, bin, prom_number\n"
      "and the image's checksum. A refused row is named by its line and column, and nothing is written.\n"
      "Exit status: 0 built, 1 a file or row refused or a file not written, 2 bad command line.");
  cmd->callback([opt] { run_fleet(*opt); });
}

}  // namespace vsk::cli
