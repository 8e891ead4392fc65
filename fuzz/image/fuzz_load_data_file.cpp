// The converter's data file reader.
#include <cstdint>
#include <cstring>

#include "formats/data_record.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::DataRecord record;
  const bool ok = vsk::load_data_file(vsk::fuzz::with_bytes(data, size), record).ok();
  // Accepted only a full record with the current magic and the reserved mark.
  if (ok && (size < vsk::kDataFileSize || std::memcmp(data, vsk::kDataMagic, 16) != 0 || data[993] != 0xFF))
    __builtin_trap();
  if (ok && std::memcmp(record.data(), data, vsk::kDataFileSize) != 0) __builtin_trap();
  return 0;
}
