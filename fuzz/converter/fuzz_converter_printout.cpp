// Any 1007-byte record into the printout: lines or the date error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "converter/printout.h"
#include "converter/resources.h"
#include "formats/binary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < vsk::kDataFileSize) return 0;
  vsk::DataRecord record;
  std::memcpy(record.data(), data, record.size());
  std::vector<std::string> lines;
  try {
    if (!vsk::build_printout(record, vsk::builtin_printout(), "contact", lines)) __builtin_trap();
    if (lines.size() < vsk::kPrintoutTemplateLines - 1 || lines.size() > vsk::kPrintoutTemplateLines - 1 + 20)
      __builtin_trap();
  } catch (const vsk::ConvertError&) {
  }
  return 0;
}
