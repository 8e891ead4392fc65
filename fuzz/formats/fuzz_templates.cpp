// A firmware template file of any bytes in the current folder, converted
// under: a template of other than 4096 bytes is refused, one that is taken
// gives an image whose checksum is the sum of its bytes.
#include <cstdint>
#include <cstdlib>

#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "fuzz/named_input.h"
#include "image/identification_codec.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  vsk::WorkingData wd;
  vsk::reset_parameters(wd, "21.11.26");
  wd.options.tone_system = static_cast<std::int16_t>(data[0] % 4);
  vsk::fuzz::with_name(std::string(vsk::template_file_name(wd.options.tone_system)), data + 1, size - 1);
  vsk::DataFolders here;
  here.installed = {};
  vsk::SilentFeedback quiet;
  const vsk::ConversionResult r = vsk::convert_to_eprom_format(wd, here, quiet);
  if (r.template_load.ok() != (size - 1 == vsk::kEpromSize)) std::abort();
  if (r.complete()) {
    vsk::EpromImage image{};
    std::copy(wd.image.begin(), wd.image.begin() + vsk::kEpromSize, image.begin());
    const unsigned stored = image[819] << 8 | image[820];
    if (stored != vsk::eprom_sum(image)) std::abort();
  }
  return 0;
}
