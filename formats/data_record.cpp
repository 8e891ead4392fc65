#include "formats/data_record.h"

#include <cstring>
#include <fstream>

#include "platform/atomic_file.h"

namespace vsk {

bool load_data_file(const std::filesystem::path& file, DataRecord& record) {
  record.fill(0);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
  if (static_cast<std::size_t>(in.gcount()) != record.size()) return false;
  if (std::memcmp(record.data(), kDataMagic, 16) != 0) return false;
  return record[rec::kReserved] == 0xFF;
}

bool save_data_file(const std::filesystem::path& file, const DataRecord& record) {
  auto bytes = std::span<const char>(reinterpret_cast<const char*>(record.data()), record.size());
  return !write_file_atomically(file, bytes);
}

}  // namespace vsk
