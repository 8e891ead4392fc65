// The decode of any working image (an EPROM read or a data file load), then
// the encoders on whatever it decoded.
#include <algorithm>
#include <cstdint>

#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::WorkingData wd;
  vsk::SilentFeedback quiet;
  std::copy_n(data, std::min(size, wd.image.size()), wd.image.begin());
  const auto image = wd.image;
  vsk::decode_image(wd, quiet);
  if (wd.image != image) __builtin_trap();  // the decode never changes the image
  (void)vsk::encode_parameters(wd);
  return 0;
}
