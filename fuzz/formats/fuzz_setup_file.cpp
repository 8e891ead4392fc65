// setup.vsk of any bytes and length: read as far as the record goes, the
// folder name always ending within its 12 bytes, and a notice for any other
// size than 16.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/setup_file.h"
#include "fuzz/image/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vsk::SetupRecord setup;
  std::string notice;
  if (!vsk::read_setup_file(vsk::fuzz::with_bytes(data, size), setup, &notice).ok()) std::abort();
  if (std::memchr(setup.folder.data(), '\0', setup.folder.size()) == nullptr) std::abort();
  if (notice.empty() != (size == 16)) std::abort();
  (void)vsk::data_drive_letter(setup);
  return 0;
}
