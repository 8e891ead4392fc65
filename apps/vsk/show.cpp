// vsk show FILE: the decoded parameter set, readable or as JSON.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "formats/data_folders.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "formats/parameter_sheet.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

struct ShowOptions {
  std::string file;
  bool json = false;
};

void run_show(const ShowOptions& opt) {
  const std::string today = local_today();
  WorkingData data;
  reset_parameters(data, today);
  Input input;
  if (Outcome read = read_input(opt.file, input); !read.ok()) fail(kExitFailure, read);
  FormatTaken taken;
  if (Outcome loaded = load_parameter_bytes(input.name, input.bytes, data, today, &taken); !loaded.ok())
    fail(kExitFailure, loaded);
  tell_format(input.name, taken);
  // A set in JSON holds no checksum of its own: it is that of the image the
  // set builds, where a template is found.
  if (taken.format->holds == Holds::parameter_set)
    static_cast<void>(convert_parameter_set(data, data_folders("")));
  std::cout << (opt.json ? write_param_json(data) : parameter_sheet(data)) << std::flush;
  if (!std::cout) throw CommandFailure(kExitFailure, "cannot write the output");
}

}  // namespace

void add_show_command(CLI::App& app) {
  auto opt = std::make_shared<ShowOptions>();
  auto* cmd = app.add_subcommand("show", "Print the parameter set of a data file, an EPROM image in any of its "
                                         "formats or a JSON parameter set (see vsk --help for the formats)");
  add_common_flags(*cmd);
  cmd->add_option("FILE", opt->file, "the file to show; - reads it from the standard input")->required();
  cmd->add_flag("--json", opt->json, "print the parameter set as JSON, as vsk build reads it");
  cmd->callback([opt] { run_show(*opt); });
}

}  // namespace vsk::cli
