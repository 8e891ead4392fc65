// The editor's data file reader, followed by the decode the load screen runs.
#include <cstdint>

#include "formats/data_file.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::WorkingData wd;
  vsk::SilentFeedback quiet;
  const auto before = wd.image;
  if (!vsk::read_data_file(vsk::fuzz::with_bytes(data, size), wd).ok()) {
    if (wd.image != before) __builtin_trap();  // a refused file must not touch the image
    return 0;
  }
  vsk::decode_image(wd, quiet);
  return 0;
}
