// Any text as an S-record file: parsed into an image or refused with a
// reason; what is read survives our writer and reader unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/srec.h"
#include "model/working_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> image;
  const vsk::Outcome parsed = vsk::parse_srec(std::string_view(reinterpret_cast<const char*>(data), size), image);
  if (image.size() > vsk::kEpromSize) __builtin_trap();
  // A refusal says why and where and keeps no image; an accepted text has data.
  if (parsed.ok() == image.empty()) __builtin_trap();
  if (!parsed.ok() && (parsed.detail.empty() || parsed.where.empty())) __builtin_trap();
  if (parsed.ok()) {
    for (const vsk::SrecAddress width : {vsk::SrecAddress::two_bytes, vsk::SrecAddress::three_bytes}) {
      std::vector<std::uint8_t> again;
      if (!vsk::parse_srec(vsk::srec_text(image, width), again).ok() || again != image) __builtin_trap();
    }
  }
  return 0;
}
