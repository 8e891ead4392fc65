// Key names as curses gives them and the bytes terminals send: a key or
// nothing, never a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)vsk::key_from_curses_name(text);
  (void)vsk::key_from_sequence(text);
  return 0;
}
