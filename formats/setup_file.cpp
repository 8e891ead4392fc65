#include "formats/setup_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/file_read.h"

namespace vsk {

Outcome read_setup_file(const std::filesystem::path& file, SetupRecord& setup) {
  std::string bytes;
  if (Outcome read = read_file(file, 16, bytes); !read.ok()) return read;
  std::array<std::uint8_t, 16> raw{};
  std::copy(bytes.begin(), bytes.end(), raw.begin());
  setup = SetupRecord{};
  setup.drive_code = static_cast<std::uint16_t>(raw[0] | raw[1] << 8);
  for (std::size_t i = 0; i < setup.folder.size(); ++i) setup.folder[i] = static_cast<char>(raw[2 + i]);
  // At most 11 characters: a file without the NUL must not make the name run on.
  setup.folder.back() = '\0';
  setup.programmer_kind = static_cast<std::uint16_t>(raw[14] | raw[15] << 8);
  return {};
}

char data_drive_letter(const SetupRecord& setup) {
  if (setup.drive_code == 'A' || setup.drive_code == 'B') return static_cast<char>(setup.drive_code);
  return 'C';
}

}  // namespace vsk
