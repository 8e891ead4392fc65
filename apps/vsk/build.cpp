// vsk build PARAMS.json: a parameter set from JSON into a data file and/or the
// EPROM image, converted as the editor converts before saving or burning.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "apps/vsk/command.h"
#include "apps/vsk/parameter_file.h"
#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "formats/param_json.h"
#include "image/image_build.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"
#include "platform/local_date.h"

namespace vsk::cli {

namespace {

struct BuildOptions {
  std::string params;
  std::string dat;
  std::string bin;
  std::string templates;
};

// The editor would go on with the previous image when the template is
// missing; a build refuses instead, since the image would be no firmware.
std::filesystem::path require_template(const WorkingData& data, const DataFolders& folders) {
  std::string_view name = template_file_name(data.options.tone_system);
  auto found = find_data_file(name, folders);
  if (!found) {
    throw CommandError("firmware template " + std::string(name) + " not found (looked in " +
                       searched_folders_text(folders) + ")");
  }
  return *found;
}

// `params` names the JSON file in the report of a channel that cannot be stored.
void convert(WorkingData& data, const DataFolders& folders, const std::string& params) {
  std::filesystem::path template_file = require_template(data, folders);
  CollectingFeedback feedback;
  ConversionResult result = convert_to_eprom_format(data, folders, feedback);
  if (!result.ok())
    throw CommandError(params + ": channels[" + std::to_string(result.entry) + "].rx_frequency: " +
                       cp437_to_utf8(result.message));
  // The template was there a moment ago; any other complaint is its reading.
  if (feedback.error_signals > 0)
    throw CommandError("firmware template " + template_file.string() + ": " + feedback.last_message);
}

void write_outputs(const BuildOptions& opt, const WorkingData& data) {
  if (!opt.bin.empty()) {
    std::span<const char> eprom(reinterpret_cast<const char*>(data.image.data()), kEpromSize);
    if (auto ec = write_file_atomically(opt.bin, eprom))
      throw CommandError(opt.bin + ": cannot be written (" + ec.message() + ")");
  }
  if (!opt.dat.empty()) {
    CollectingFeedback feedback;
    if (write_data_file(opt.dat, data, feedback) != 0)
      throw CommandError(opt.dat + ": cannot be written" +
                         (feedback.last_message.empty() ? "" : " (" + feedback.last_message + ")"));
  }
}

void run_build(const BuildOptions& opt) {
  std::string json = read_whole_file(opt.params);
  WorkingData data;
  reset_parameters(data, local_today());
  DataFolders folders;
  if (!opt.templates.empty()) folders.first.push_back(opt.templates);
  try {
    read_param_json(json, data);
  } catch (const ParamJsonError& e) {
    throw CommandError(opt.params + ": " + e.what());
  }
  convert(data, folders, opt.params);
  write_outputs(opt, data);
}

}  // namespace

void add_build_command(CLI::App& app) {
  auto opt = std::make_shared<BuildOptions>();
  auto* cmd = app.add_subcommand("build", "Convert a parameter set in JSON (as vsk show --json prints it) into a "
                                          "data file and/or a 4096-byte EPROM image; with neither output it "
                                          "only checks");
  add_common_flags(*cmd);
  cmd->add_option("PARAMS", opt->params, "the parameter set (JSON)")->required();
  cmd->add_option("--dat", opt->dat, "write the data file (.DAT)");
  cmd->add_option("--bin", opt->bin, "write the EPROM image (.BIN, 4096 bytes)");
  cmd->add_option("--templates", opt->templates, "look for the firmware templates in DIR first, before the current directory")
      ->option_text("DIR");
  cmd->footer(
      "Keys missing from the JSON keep their start-up defaults. identification.checksum and "
      "checksum_complement are computed by the conversion; values given for them are ignored. "
      "Nothing is written when a value is refused, a frequency cannot be stored or the template is missing.");
  cmd->callback([opt] { run_build(*opt); });
}

}  // namespace vsk::cli
