// Any text as a .INT file: parsed into an image, refused with a reason, or
// stopped by the error of a bad hexadecimal digit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> image;
  const vsk::Outcome parsed = vsk::parse_intel_hex(std::string_view(reinterpret_cast<const char*>(data), size), image);
  if (image.size() > vsk::kEpromSize) __builtin_trap();
  // A refusal says why and keeps no image; an accepted text has data.
  if (parsed.ok() == image.empty()) __builtin_trap();
  if (!parsed.ok() && parsed.detail.empty()) __builtin_trap();
  if (parsed.ok()) {
    // What was read must survive our writer and reader unchanged.
    const std::string text = vsk::intel_hex_text(image);
    std::vector<std::uint8_t> again;
    if (!vsk::parse_intel_hex(text, again).ok() || again != image) __builtin_trap();
  }
  return 0;
}
