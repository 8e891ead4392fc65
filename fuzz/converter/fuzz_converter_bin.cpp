// Any bytes as a .BIN image: the reproduced record must be built or refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/binary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::Reproduction repro;
  repro.producer = std::string(reinterpret_cast<const char*>(data), size < 60 ? size : 60);
  repro.contact = repro.producer;
  vsk::DataRecord record{};
  const bool ok = vsk::record_from_image(std::span(data, size), repro, record).ok();
  if (ok != (size >= vsk::kMinImageSize) || record[vsk::rec::kReserved] != (ok ? 0xFF : 0x00)) __builtin_trap();
  return 0;
}
