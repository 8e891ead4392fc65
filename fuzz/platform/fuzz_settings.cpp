// The settings reader on any file content: no crash, every text it keeps
// within its bounds.
#include <cstdint>
#include <cstdlib>

#include "fuzz/image/scratch_file.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> errors;
  const vsk::Settings s = vsk::load_settings(vsk::fuzz::with_bytes(data, size), errors);
  if (s.producer.size() > vsk::kSettingsTextMax || s.contact.size() > vsk::kSettingsTextMax) std::abort();
  if (s.serial_device.empty() || s.parallel_device.empty()) std::abort();
  return 0;
}
