// The loader that picks a file's format by its name, on any bytes under each
// name it knows: a refusal is fine, a fault is not. A set it loads writes as
// JSON, and an image it takes is 4096 bytes whatever the file held.
#include <cstdint>
#include <string>

#include "formats/data_folders.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "fuzz/named_input.h"
#include "image/image_build.h"
#include "model/working_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"input.dat", "input.bin", "input.int", "input.hex", "input.json", "input.nvr", "input.s19", "input.s28"};
  const std::string name = vsk::fuzz::with_name(kNames[data[0] % std::size(kNames)], data + 1, size - 1);
  vsk::WorkingData wd;
  vsk::reset_parameters(wd, "21.11.26");
  if (vsk::load_parameter_set(name, wd, "21.11.26").ok()) (void)vsk::write_param_json(wd);
  vsk::DataFolders no_templates;
  no_templates.installed = {};
  vsk::EpromImage image{};
  if (vsk::eprom_image_of(name, no_templates, "21.11.26", image).ok()) (void)vsk::check_radio_image(image);
  return 0;
}
