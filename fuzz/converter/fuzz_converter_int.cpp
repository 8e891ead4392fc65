// Any text as a .INT file: parsed into an image, refused with a reason, or
// stopped by the error of a bad hexadecimal digit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string reason;
  try {
    const auto image = vsk::parse_intel_hex(std::string_view(reinterpret_cast<const char*>(data), size), reason);
    if (image.size() > vsk::kEpromSize) __builtin_trap();
    if (image.empty() && reason.empty()) __builtin_trap();
    if (!image.empty()) {
      // What was read must survive our writer and reader unchanged.
      const std::string text = vsk::intel_hex_text(image);
      std::string again_reason;
      if (vsk::parse_intel_hex(text, again_reason) != image) __builtin_trap();
    }
  } catch (const vsk::ConvertError&) {
  }
  return 0;
}
