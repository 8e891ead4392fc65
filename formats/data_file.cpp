#include "formats/data_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/data_record.h"
#include "formats/file_messages.h"
#include "image/image_layout.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"

namespace vsk {
namespace {

// The areas a data file carries, in file order (the type byte only in the
// current version).
struct Area {
  std::size_t image_offset;
  std::size_t size;
};
constexpr Area kAreasBeforeType[] = {
    {off::kParameterBlock, off::kParameterBlockSize}, {off::kSpecialTones, 10}, {off::kPauseAB, 1},
    {off::kEncoderAPlusB, 1}, {off::kFirstToneA, 1}, {off::kFirstToneB, 1}};
constexpr Area kTypeArea = {off::kTypeByte, 1};
constexpr Area kTailArea = {off::kTail, kTailSize};

void report(Feedback& feedback, const std::string& text, bool remove_box_first) {
  if (remove_box_first) feedback.message("");
  feedback.error_signal();
  feedback.message(text);
  feedback.wait_key();
  feedback.message("");
}

template <typename Fn>
void for_each_area(bool current_version, Fn fn) {
  for (const auto& a : kAreasBeforeType) fn(a);
  if (current_version) fn(kTypeArea);
  fn(kTailArea);
}

bool is_open_failure(std::error_code ec) {
  return ec == std::errc::permission_denied || ec == std::errc::no_such_file_or_directory ||
         ec == std::errc::read_only_file_system || ec == std::errc::is_a_directory ||
         ec == std::errc::not_a_directory || ec == std::errc::operation_not_permitted;
}

}  // namespace

int read_data_file(const std::filesystem::path& file, WorkingData& data, Feedback& feedback) {
  std::error_code ec;
  std::ifstream in;
  if (!std::filesystem::is_directory(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open()) {
    report(feedback, cannot_open_text(), true);
    return -1;
  }
  std::vector<char> bytes;
  bytes.resize(kDataFileSize);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const bool older = bytes.size() >= 16 && std::memcmp(bytes.data(), kOldDataMagic, 16) == 0;
  const bool current = bytes.size() >= 16 && std::memcmp(bytes.data(), kDataMagic, 16) == 0;
  if (!older && !current) {
    report(feedback, unknown_version_text(), false);
    return -1;
  }
  // Bytes past the end used to be stored as 0xFF; refuse instead, so a cut
  // file never overwrites a good parameter set.
  if (bytes.size() < (current ? kDataFileSize : kOldDataFileSize)) {
    report(feedback, too_short_text(), false);
    return -1;
  }
  std::size_t at = 16;
  for_each_area(current, [&](const Area& a) {
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, a.size, data.image.begin() + static_cast<std::ptrdiff_t>(a.image_offset));
    at += a.size;
  });
  return 0;
}

DataRecord data_file_bytes(const WorkingImage& image) {
  DataRecord record{};
  std::memcpy(record.data(), kDataMagic, 16);
  std::size_t at = 16;
  for_each_area(true, [&](const Area& a) {
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(a.image_offset), a.size, record.begin() + static_cast<std::ptrdiff_t>(at));
    at += a.size;
  });
  return record;
}

int write_data_file(const std::filesystem::path& file, const WorkingData& data, Feedback& feedback) {
  const DataRecord record = data_file_bytes(data.image);
  const auto ec = write_file_atomically(file, std::span<const char>(reinterpret_cast<const char*>(record.data()), record.size()));
  if (!ec) return 0;
  report(feedback, is_open_failure(ec) ? cannot_open_text() : cannot_write_text(), true);
  return -1;
}

}  // namespace vsk
