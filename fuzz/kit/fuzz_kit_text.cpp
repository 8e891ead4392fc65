// Help bodies reach the layout parser and terminal bytes the key decoder:
// both must stop cleanly (a FatalStop) or succeed, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/boxes.h"
#include "kit/fatal.h"
#include "kit/key_decoder.h"
#include "kit/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool links : {false, true}) {
    vsk::Layout layout;
    try {
      if (links) layout.raw_with_links(text);
      else layout.raw(text);
      layout.close();
      for (int r = 0; r < layout.height(); ++r) (void)layout.at(r, layout.width() - 1);
      for (const auto& f : layout.fields())
        if (f.width() == 0) __builtin_trap();  // a field always has an input position
    } catch (const vsk::FatalStop&) {
    }
  }
  (void)vsk::key_from_sequence(text.substr(0, 16));
  for (int width : {1, 7, 50}) (void)vsk::wrap_text(text, width);
  return 0;
}
