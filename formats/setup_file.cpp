#include "formats/setup_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/file_read.h"

namespace vsk {
namespace {

constexpr std::size_t kSetupSize = 16;

}  // namespace

Outcome read_setup_file(const std::filesystem::path& file, SetupRecord& setup, std::string* notice) {
  std::string bytes;
  if (Outcome read = read_file(file, kSetupSize + 1, bytes); !read.ok()) return read;
  if (notice) {
    notice->clear();
    const std::string name = file.filename().string();
    if (bytes.size() < kSetupSize) {
      *notice = name + " has " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
                " of the 16 of a setup record; the rest counts as zero";
    } else if (bytes.size() > kSetupSize) {
      *notice = name + " is longer than the 16 bytes of a setup record; only the first 16 are used";
    }
  }
  bytes.resize(std::min(bytes.size(), kSetupSize));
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
