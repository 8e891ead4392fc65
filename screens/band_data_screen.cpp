#include "screens/band_data_screen.h"

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "image/image_build.h"
#include "screens/base/failure_box.h"

namespace vsk {

void load_band_data(ShellContext& shell) {
  auto& data = shell.data;
  int band = data.options.band;
  if (band < 0 || band >= kBandCount) return;
  auto file = find_data_file(kBandDataFiles[static_cast<std::size_t>(band)], shell.folders);
  if (!file) return;
  data.image_current = 0;
  const Outcome read = read_data_file(*file, data);
  if (read.ok())
    decode_image(data, shell.feedback);
  else
    show_failure(shell, read);
}

}  // namespace vsk
