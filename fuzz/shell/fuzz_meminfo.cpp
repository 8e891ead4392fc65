// /proc/meminfo of any text: a number of bytes or nothing, never a wrapped one.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto bytes = vsk::parse_mem_available(text))
    if (*bytes % 1024 != 0) std::abort();
  return 0;
}
