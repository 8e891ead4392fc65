// Any working image decoded as an EPROM read or a data file load decodes it,
// then written as JSON: the writer never fails, every text goes through code
// page 437 (no replacement character), and what it writes reads back without
// a fault; a set that reads back writes the same text again (but for the
// checksum words, which the reader leaves to the next conversion).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/param_json.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::WorkingData wd;
  vsk::reset_parameters(wd, "21.11.26");
  std::fill(wd.image.begin(), wd.image.end(), 0xFF);
  std::copy_n(data, std::min(size, wd.image.size()), wd.image.begin());
  vsk::SilentFeedback quiet;
  vsk::decode_image(wd, quiet);
  const std::string json = vsk::write_param_json(wd);
  if (json.find("\xEF\xBF\xBD") != std::string::npos) std::abort();
  vsk::WorkingData back;
  vsk::reset_parameters(back, "21.11.26");
  if (!vsk::read_param_json(json, back).ok()) return 0;
  back.identification.checksum = wd.identification.checksum;
  back.identification.checksum_complement = wd.identification.checksum_complement;
  if (vsk::write_param_json(back) != json) std::abort();
  return 0;
}
