// The parameter-set JSON reader on arbitrary bytes: a refusal is fine, a crash
// or undefined behaviour is not. What it accepts must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/param_json.h"
#include "image/image_build.h"
#include "model/working_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  vsk::WorkingData data;
  vsk::reset_parameters(data, "21.11.26");
  if (!vsk::read_param_json(text, data).ok()) return 0;
  std::string written = vsk::write_param_json(data);
  vsk::WorkingData again;
  vsk::reset_parameters(again, "21.11.26");
  if (!vsk::read_param_json(written, again).ok()) std::abort();
  if (vsk::write_param_json(again) != written) std::abort();
  return 0;
}
