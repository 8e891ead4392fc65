#include "formats/data_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/data_record.h"
#include "image/image_layout.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

template <typename Fn>
void for_each_area(bool current_version, Fn fn) {
  for (const ParameterArea& a : kParameterAreas)
    if (current_version || a.image != off::kTypeByte) fn(a.image, a.size);
  fn(off::kTail, kTailSize);
}

}  // namespace

Outcome read_data_file(const std::filesystem::path& file, WorkingData& data) {
  std::string bytes;
  if (Outcome read = read_file(file, kDataFileSize, bytes); !read.ok()) return read;
  return read_data_file_bytes(file, bytes, data);
}

Outcome read_data_file_bytes(const std::filesystem::path& file, std::string_view bytes, WorkingData& data) {
  const bool older = bytes.size() >= 16 && std::memcmp(bytes.data(), kOldDataMagic, 16) == 0;
  const bool current = bytes.size() >= 16 && std::memcmp(bytes.data(), kDataMagic, 16) == 0;
  if (!older && !current) return failure(Reason::unknown_version, file);
  // Bytes past the end used to be stored as 0xFF; refuse instead, so a cut
  // file never overwrites a good parameter set.
  const std::size_t size = current ? kDataFileSize : kOldDataFileSize;
  if (bytes.size() < size) {
    Outcome o = failure(Reason::too_short, file);
    o.detail = "shorter than a data file (" + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes)";
    return o;
  }
  std::size_t at = 16;
  for_each_area(current, [&](std::size_t image_offset, std::size_t size) {
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, size,
                data.image.begin() + static_cast<std::ptrdiff_t>(image_offset));
    at += size;
  });
  return {};
}

bool looks_like_data_file(std::string_view start, std::uintmax_t) {
  return start.starts_with(std::string_view(kDataMagic, 16)) || start.starts_with(std::string_view(kOldDataMagic, 16));
}

DataRecord data_file_bytes(const WorkingImage& image) {
  DataRecord record{};
  std::memcpy(record.data(), kDataMagic, 16);
  std::size_t at = 16;
  for_each_area(true, [&](std::size_t image_offset, std::size_t size) {
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(image_offset), size,
                record.begin() + static_cast<std::ptrdiff_t>(at));
    at += size;
  });
  return record;
}

Outcome write_data_file(const std::filesystem::path& file, const WorkingData& data) {
  const DataRecord record = data_file_bytes(data.image);
  const std::filesystem::path target[] = {file};
  remove_stale_temporaries(target);
  return write_file_atomically(file, std::span<const char>(reinterpret_cast<const char*>(record.data()), record.size()));
}

}  // namespace vsk
