// vsk build PARAMS.json: a parameter set from JSON into a data file and EPROM
// images, converted as the editor converts before saving or burning. Each
// format of the table that has a build option is an output.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "apps/vsk/command.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "formats/file_formats.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

struct BuildOptions {
  std::string params;
  // The output of each format by its place in the table; empty for none.
  std::vector<std::string> outputs = std::vector<std::string>(file_formats().size());
  std::string templates;
  bool raw = false;
};

// The outputs in the order they are written: the images first, the data file
// last.
std::vector<ParameterOutput> outputs_of(const BuildOptions& opt) {
  std::vector<ParameterOutput> outputs;
  for (const FileFormat& f : file_formats())
    if (!f.build_option.empty() && f.holds != Holds::data_file)
      outputs.push_back({opt.outputs[static_cast<std::size_t>(f.id)], f.id});
  outputs.push_back({opt.outputs[static_cast<std::size_t>(Format::data)], Format::data});
  return outputs;
}

void check_outputs(const BuildOptions& opt) {
  const auto option = [](Format f) { return std::string(file_format(f).build_option); };
  for (const FileFormat& f : file_formats()) {
    if (f.build_option.empty()) continue;
    check_output_kind(option(f.id), opt.outputs[static_cast<std::size_t>(f.id)], f.id);
    check_standard_output(option(f.id), opt.outputs[static_cast<std::size_t>(f.id)], f.id);
  }
  const std::vector<ParameterOutput> outputs = outputs_of(opt);
  for (std::size_t i = 0; i < outputs.size(); ++i)
    for (std::size_t j = outputs.size(); j-- > i + 1;)
      check_distinct_outputs(option(outputs[j].format), outputs[j].file.string(), option(outputs[i].format),
                             outputs[i].file.string());
}

void run_build(const BuildOptions& opt) {
  check_outputs(opt);
  WorkingData data;
  reset_parameters(data, local_today());
  Input params;
  if (Outcome read = read_input(opt.params, params); !read.ok()) fail(kExitFailure, read);
  if (Outcome size = check_format_size(file_format(Format::json), params.name, params.bytes.size()); !size.ok())
    fail(kExitFailure, size);
  if (Outcome o = read_param_json(params.bytes, data); !o.ok()) {
    o.path = params.name;
    fail(kExitFailure, o);
  }
  // Every refusal comes before anything is written.
  const DataFolders folders = data_folders(opt.templates);
  SilentFeedback quiet;
  const ConversionResult converted = convert_to_eprom_format(data, folders, quiet);
  if (!converted.template_load.ok()) fail(kExitFailure, converted.template_load);
  if (Outcome o = converted.channels; !o.ok()) {
    o.path = params.name;
    fail(kExitFailure, o);
  }
  // What a burn refuses is not built either: an EPROM of it would not read
  // back.
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  if (Outcome o = check_radio_image(image); !o.ok() && !opt.raw) {
    o.path = params.name;
    fail(kExitFailure, o, "--raw builds it all the same");
  }
  // Every output is replaced, or none.
  save_outputs(outputs_of(opt), data, folders);
}

}  // namespace

void add_build_command(CLI::App& app) {
  auto opt = std::make_shared<BuildOptions>();
  auto* cmd = app.add_subcommand("build", "Convert a parameter set in JSON (as vsk show --json prints it) into a "
                                          "data file and EPROM images in any of their formats; with no output it "
                                          "only checks");
  add_common_flags(*cmd);
  cmd->add_option("PARAMS", opt->params, "the parameter set (JSON); - reads it from the standard input")->required();
  for (const FileFormat& f : file_formats()) {
    if (f.build_option.empty()) continue;
    cmd->add_option(std::string(f.build_option), opt->outputs[static_cast<std::size_t>(f.id)],
                    "write " + std::string(f.a_name) + " (" + extensions_text(f) + "; - for the standard output)")
        ->option_text("FILE");
  }
  add_templates_option(*cmd, opt->templates);
  cmd->add_flag("--raw", opt->raw,
                "Build even when the software version is not one an EPROM read takes (1 or 2), which vsk burn "
                "refuses without --raw");
  cmd->footer(
      "Keys missing from the JSON keep their start-up defaults. identification.checksum and "
      "checksum_complement are computed by the conversion; values given for them are ignored. "
      "Nothing is written when a value is refused, a frequency cannot be stored, the template is missing or the "
      "software version is one vsk burn refuses; the outputs are replaced together or not at all. An output "
      "named with the extension of another format is refused.");
  cmd->callback([opt] { run_build(*opt); });
}

}  // namespace vsk::cli
