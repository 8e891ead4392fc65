// vsk channels export|import: the channel table of a parameter set as a CSV
// plan for a spreadsheet or for the CHIRP radio memory editor, and a plan of
// either layout back into a set.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "formats/channel_plan.h"
#include "formats/chirp_plan.h"
#include "formats/data_folders.h"
#include "formats/outcome_text.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

struct ExportOptions {
  std::string set;
  std::string out;
  bool semicolon = false;
  bool chirp = false;
  std::string name_format;
  bool sync = false;
};

struct ImportOptions {
  std::string set;
  std::string plan;
  std::string out;
  std::string dat;
  std::string templates;
};

void run_export(const ExportOptions& opt) {
  if (Outcome format = check_name_format(opt.name_format); !format.ok())
    throw CommandFailure(kExitUsage, format.where + ": " + format.detail);
  const WorkingData data = loaded_set(opt.set, local_today());
  const std::string csv = opt.chirp ? chirp_plan_csv(data, opt.name_format)
                                    : channel_plan_csv(data, opt.semicolon ? kSemicolonStyle : ChannelPlanStyle{});
  if (!opt.out.empty() && !is_standard_stream(opt.out)) {
    if (Outcome written = write_file_atomically(opt.out, csv, opt.sync ? Durability::synced : Durability::unsynced);
        !written.ok())
      fail(kExitFailure, written);
    return;
  }
  std::cout << csv << std::flush;
  if (!std::cout) throw CommandFailure(kExitFailure, "cannot write the output");
}

void run_import(const ImportOptions& opt) {
  if (opt.out.empty() && opt.dat.empty())
    throw CommandFailure(kExitUsage, "name the new set with -o NEW.json or --dat NEW.dat");
  if (is_standard_stream(opt.set) && is_standard_stream(opt.plan))
    throw CommandFailure(kExitUsage, "SET and PLAN both name the standard input, which is read once");
  if (!opt.out.empty() && !is_standard_stream(opt.out) && format_by_name(opt.out) == nullptr)
    throw CommandFailure(kExitUsage, opt.out + ": the output must end in the extension of a format (" +
                                         all_extensions_text() + ")");
  check_output_kind("--dat", opt.dat, Format::data);
  check_distinct_outputs("-o", opt.out, "--dat", opt.dat);
  WorkingData data = loaded_set(opt.set, local_today());
  std::string csv;
  const Outcome read = is_standard_stream(opt.plan) ? read_standard_input(kMaxChannelPlanSize + 1, csv)
                                                    : read_file(opt.plan, kMaxChannelPlanSize + 1, csv);
  if (!read.ok()) fail(kExitFailure, read);
  if (csv.size() > kMaxChannelPlanSize) throw CommandFailure(kExitFailure, opt.plan + ": larger than a channel plan can be");
  const PlanRead plan = read_channel_plan(csv, data);
  if (!plan.ok()) {
    for (std::size_t i = 0; i + 1 < plan.refused.size(); ++i) {
      Outcome o = plan.refused[i];
      o.path = opt.plan;
      std::cerr << "vsk: " << describe(o) << '\n';
    }
    Outcome last = plan.refused.back();
    last.path = opt.plan;
    fail(kExitFailure, last, "nothing was written");
  }
  if (!plan.notice.empty()) std::cerr << "vsk: " << opt.plan << ": " << plan.notice << '\n';
  // The outputs are replaced as a set, or none of them.
  const DataFolders folders = data_folders(opt.templates);
  // The standard output takes the new set as JSON.
  const Format format =
      opt.out.empty() || is_standard_stream(opt.out) ? Format::json : format_by_name(opt.out)->id;
  save_outputs({{opt.out, format}, {opt.dat, Format::data}}, data, folders);
}

}  // namespace

void add_channels_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("channels", "Channel plans: the channel table of a parameter set as CSV for a "
                                             "spreadsheet, and back");
  add_common_flags(*cmd);
  cmd->require_subcommand(1);

  auto ex = std::make_shared<ExportOptions>();
  auto* exp = cmd->add_subcommand("export", "Write the channels of a parameter set as a CSV plan: number, TX MHz, "
                                            "RX MHz, TSQ encoder, TSQ decoder (tone in Hz, or -)");
  add_common_flags(*exp);
  exp->add_option("SET", ex->set, "the parameter set, a file of any format (see vsk --help); - reads the standard input")->required();
  auto* out = exp->add_option("-o,--output", ex->out, "write the plan to FILE instead of the standard output");
  exp->add_flag("--sync", ex->sync,
                "with -o, have the plan on the disk before vsk ends (the file and its folder synced)")
      ->needs(out);
  auto* semicolon = exp->add_flag(
      "--semicolon", ex->semicolon,
      "separate by semicolons and write decimal commas, as spreadsheets in Dutch or German locales read them");
  auto* chirp = exp->add_flag("--chirp", ex->chirp,
                              "write the CSV layout of the CHIRP radio memory editor (Location, Name, Frequency, "
                              "Duplex, Offset, Tone, rToneFreq, cToneFreq, ..., Mode, Power)")
                    ->excludes(semicolon);
  exp->add_option("--name-format", ex->name_format,
                  "with --chirp, the Name of each channel: text with {number} for its number, such as K{number}; "
                  "empty names without it")
      ->needs(chirp);
  exp->callback([ex] { run_export(*ex); });

  auto im = std::make_shared<ImportOptions>();
  auto* imp = cmd->add_subcommand("import", "Put the channels of a CSV plan into a parameter set and write it as a "
                                            "new set; the other values come from SET");
  add_common_flags(*imp);
  imp->add_option("SET", im->set, "the parameter set the plan goes into, a file of any format; - reads the standard input")->required();
  imp->add_option("PLAN", im->plan, "the channel plan (.csv); - reads the standard input")->required();
  imp->add_option("-o,--output", im->out, "the new set, in the format its extension names (see vsk --help); - writes it as JSON to the "
                  "standard output");
  imp->add_option("--dat", im->dat, "write the new set as a data file (.dat) too; a name ending in another format's extension is refused");
  add_templates_option(*imp, im->templates);
  imp->footer(
      "The plan's header row names its columns (number, TX MHz, RX MHz, TSQ encoder, TSQ decoder; the "
      "labels of the channel form are taken too, other columns are not read and named in one notice). Commas or "
      "semicolons, decimal points or commas. A header with the columns Location and Frequency is read as "
      "CHIRP's layout, by column name: Frequency is RX, Duplex (empty, +, - or split) and Offset give TX, "
      "Tone (empty, Tone, TSQL or Cross), rToneFreq, cToneFreq and CrossMode the tones, Mode NFM for a "
      "12.5 kHz set and FM for 20 or 25 kHz, Power High or Low; DTCS, Duplex off and other modes are refused, "
      "Name, TStep, Skip and Comment not read. A tone is one of the 37 CTCSS tones within 0.1 Hz. Every row is "
      "checked as the channel form checks it: a number 0..99 that no other row holds, frequencies within the "
      "band of SET (widened as the band-limit menu widens it) on the 12.5 or 10 kHz grid, at most 20 channels; "
      "an empty RX MHz takes the TX frequency. A refused row is named by its line and column, and nothing is "
      "written.\n"
      "Exit status: 0 written, 1 a file or row refused, 2 bad command line.");
  imp->callback([im] { run_import(*im); });
}

}  // namespace vsk::cli
