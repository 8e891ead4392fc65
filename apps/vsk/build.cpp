// vsk build PARAMS.json: a parameter set from JSON into a data file and/or the
// EPROM image, converted as the editor converts before saving or burning.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>

#include "apps/vsk/command.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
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
  std::string dat;
  std::string bin;
  std::string templates;
  bool raw = false;
};

void run_build(const BuildOptions& opt) {
  check_output_kind("--dat", opt.dat, ParameterFile::data);
  check_output_kind("--bin", opt.bin, ParameterFile::image);
  check_distinct_outputs("--dat", opt.dat, "--bin", opt.bin);
  WorkingData data;
  reset_parameters(data, local_today());
  std::string json;
  if (Outcome read = read_param_json_file(opt.params, json); !read.ok()) fail(kExitFailure, read);
  if (Outcome o = read_param_json(json, data); !o.ok()) {
    o.path = opt.params;
    fail(kExitFailure, o);
  }
  // Every refusal comes before anything is written.
  const DataFolders folders = data_folders(opt.templates);
  SilentFeedback quiet;
  const ConversionResult converted = convert_to_eprom_format(data, folders, quiet);
  if (!converted.template_load.ok()) fail(kExitFailure, converted.template_load);
  if (Outcome o = converted.channels; !o.ok()) {
    o.path = opt.params;
    fail(kExitFailure, o);
  }
  // What a burn refuses is not built either: an EPROM of it would not read
  // back.
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  if (Outcome o = check_radio_image(image); !o.ok() && !opt.raw) {
    o.path = opt.params;
    fail(kExitFailure, o, "--raw builds it all the same");
  }
  // Both outputs are replaced, or neither.
  save_outputs({{opt.bin, ParameterFile::image}, {opt.dat, ParameterFile::data}}, data, folders);
}

}  // namespace

void add_build_command(CLI::App& app) {
  auto opt = std::make_shared<BuildOptions>();
  auto* cmd = app.add_subcommand("build", "Convert a parameter set in JSON (as vsk show --json prints it) into a "
                                          "data file and/or a 4096-byte EPROM image; with neither output it "
                                          "only checks");
  add_common_flags(*cmd);
  cmd->add_option("PARAMS", opt->params, "the parameter set (JSON)")->required();
  cmd->add_option("--dat", opt->dat, "write the data file (.DAT; not named .bin, .int, .hex or .json)");
  cmd->add_option("--bin", opt->bin, "write the EPROM image (.BIN, 4096 bytes; not named .dat, .int, .hex or .json)");
  add_templates_option(*cmd, opt->templates);
  cmd->add_flag("--raw", opt->raw,
                "Build even when the software version is not one an EPROM read takes (1 or 2), which vsk burn "
                "refuses without --raw");
  cmd->footer(
      "Keys missing from the JSON keep their start-up defaults. identification.checksum and "
      "checksum_complement are computed by the conversion; values given for them are ignored. "
      "Nothing is written when a value is refused, a frequency cannot be stored, the template is missing or the "
      "software version is one vsk burn refuses; the two outputs are replaced together or not at all.");
  cmd->callback([opt] { run_build(*opt); });
}

}  // namespace vsk::cli
