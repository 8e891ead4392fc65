#include "image/data_file.h"
#include "image/image_build.h"
#include "shell/shell_context.h"

namespace vsk {
namespace {

// Until the band screen exists: the band data file of the current band
// becomes the parameter set, so that there is something to edit and burn.
void load_band_data(ShellContext& shell) {
  auto& data = shell.data;
  int band = data.options.band;
  if (band < 0 || band >= kBandCount) return;
  auto file = find_data_file(kBandDataFiles[static_cast<std::size_t>(band)], data);
  if (!file) return;
  data.image_current = 0;
  if (read_data_file(*file, data, shell.feedback) == 0) decode_image(data, shell.feedback);
}

}  // namespace

ShellScreens default_shell_screens() {
  ShellScreens s;
  s.admin_data = not_available;
  s.identification = not_available;
  s.device_options = not_available;
  s.channel_entry = not_available;
  s.band_screen = load_band_data;
  s.printing = not_available;
  s.eprom_menu = not_available;
  s.save_screen = not_available;
  s.load_screen = not_available;
  s.build_prompt_table = [](WorkingData&) {};
  return s;
}

}  // namespace vsk
