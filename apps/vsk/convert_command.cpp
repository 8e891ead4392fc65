// vsk convert: the converter's pipeline without a window.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "apps/vsk/command.h"
#include "converter/batch.h"
#include "converter/converter_setup.h"
#include "model/cp437.h"
#include "platform/atomic_file.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

struct ConvertOptions {
  bool no_bin = false;
  bool no_int = false;
  bool no_txt = false;
  bool force = false;
  bool raw = false;
  std::string settings;
  bool sync = false;
  std::vector<std::string> files;
};

void run_convert(const ConvertOptions& options) {
  // The outputs are named after each input, which the standard input lacks.
  if (std::any_of(options.files.begin(), options.files.end(), is_standard_stream))
    throw CommandFailure(kExitUsage, "-: convert names its outputs after each file it reads, so it "
                                     "takes no standard input (./- names a file called -)");
  std::vector<std::string> errors;
  const ConverterSettings texts = load_converter_texts(errors, options.settings);
  for (const auto& e : errors) std::cerr << "vsk: " << cp437_to_utf8(e) << '\n';
  OutputSet outputs = converter_outputs();
  if (options.no_bin) outputs &= static_cast<OutputSet>(~output_bit(Format::image));
  if (options.no_int) outputs &= static_cast<OutputSet>(~output_bit(Format::intel_hex));
  // Only an image is reproduced into a data file with the date of today; a
  // name that says no format may hold one.
  const bool reproduces = std::any_of(options.files.begin(), options.files.end(), [](const std::string& f) {
    const FileFormat* format = file_kind(f);
    return format == nullptr || format->holds == Holds::image;
  });
  ConverterContext context = make_context(texts, reproduces ? local_date() : LocalDate{});
  // The bridge between the editor and the window takes the editor's files,
  // and keeps a data file with job data that an image would only reproduce.
  context.data_files = ReservedRule::ff_or_zero;
  context.keep_differing_data_files = !options.force;
  context.raw_images = options.raw;
  context.raw_hint = "; --raw converts it as it stands";
  context.formats_by_content = true;
  if (options.sync) context.durability = Durability::synced;
  // Each failure has been reported in the log or on stderr already; only the
  // status is left to give.
  if (run_batch(options.files, outputs, !options.no_txt, context, std::cout, std::cerr, "vsk") != 0)
    throw CommandFailure(kExitFailure, "");
}

}  // namespace

void add_convert_command(CLI::App& app) {
  auto options = std::make_shared<ConvertOptions>();
  auto* cmd = app.add_subcommand(
      "convert", "Convert .DAT files to .BIN, .INT and .TXT, and .BIN or .INT images back to .DAT");
  add_common_flags(*cmd);
  cmd->add_flag("--no-bin", options->no_bin, "Write no .bin from a .dat");
  cmd->add_flag("--no-int", options->no_int, "Write no .int from a .dat");
  cmd->add_flag("--no-txt", options->no_txt, "Write no .txt printout");
  cmd->add_flag("--force", options->force,
                "Replace a .dat made from a .bin or .int even when it holds other data (job data, remarks, dates)");
  cmd->add_flag("--raw", options->raw,
                "Make a .dat from a .bin or .int even when its byte 0x300 names no known software version "
                "(an erased or foreign image)");
  add_settings_option(*cmd, options->settings);
  cmd->add_flag("--sync", options->sync,
                "Have the outputs on the disk before vsk ends (each file and its folder synced), not when the "
                "system writes them back");
  cmd->add_option("FILE", options->files, "Files to convert: data files and images in any format")->required();
  cmd->footer("Data files written by vaskor and vsk build (zeros in their reserved bytes) are taken too.\n"
              "Exit status: 0 when every file converted, 1 when any failed or a .dat was kept, 2 bad command line.");
  cmd->callback([options] { run_convert(*options); });
}

}  // namespace vsk::cli
