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
  const vsk::Outcome built = vsk::build_printout(record, vsk::builtin_printout(), "contact", lines);
  // Only a date that is no calendar date stops the printout.
  if (!built.ok() && built.reason != vsk::Reason::bad_date) __builtin_trap();
  if (built.ok() && (lines.size() < vsk::kPrintoutTemplateLines - 1 || lines.size() > vsk::kPrintoutTemplateLines - 1 + 20))
    __builtin_trap();
  return 0;
}
