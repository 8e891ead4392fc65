#include "apps/vsk/parameter_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "apps/vsk/command.h"
#include "formats/binary_file.h"
#include "formats/data_file.h"
#include "formats/data_record.h"
#include "formats/intel_hex.h"
#include "image/image_build.h"
#include "image/image_layout.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "platform/local_date.h"

namespace vsk::cli {

namespace {

std::string trimmed(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string lower_extension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason) {
  throw CommandError(file.string() + ": " + reason);
}

// An EPROM read: the image into bytes 0..4095, decoded, the job data reset.
void decode_eprom(const std::filesystem::path& file, std::span<const std::uint8_t> image, WorkingData& data) {
  if (image.size() != kEpromSize)
    fail(file, "not a " + std::to_string(kEpromSize) + "-byte EPROM image (" + std::to_string(image.size()) +
                   " bytes)");
  std::copy(image.begin(), image.end(), data.image.begin());
  CollectingFeedback feedback;
  decode_image(data, feedback);
  reset_admin_data(data, local_today());
}

void load_intel_hex(const std::filesystem::path& file, WorkingData& data) {
  std::string reason;
  std::vector<std::uint8_t> image;
  try {
    image = parse_intel_hex(read_whole_file(file), reason);
  } catch (const ConvertError& e) {
    fail(file, e.what());
  }
  if (image.empty()) fail(file, reason.empty() ? "no Intel HEX data" : reason);
  // Bytes no record covers read as an erased EPROM.
  image.resize(kEpromSize, 0xFF);
  decode_eprom(file, image, data);
}

void load_data(const std::filesystem::path& file, WorkingData& data) {
  // An older file has no type byte and leaves byte 3292 alone; marked unset,
  // the decode takes the hardware option from the file's own tail instead.
  data.image[off::kTypeByte] = 0xFF;
  CollectingFeedback feedback;
  if (read_data_file(file, data, feedback) != 0)
    fail(file, feedback.last_message.empty() ? "not a data file" : feedback.last_message);
  decode_image(data, feedback);
}

}  // namespace

void CollectingFeedback::message(std::string_view cp437_text) {
  if (cp437_text.empty()) return;
  // A message box pads with runs of blanks; one line wants single blanks.
  std::string text = trimmed(cp437_text), single;
  for (char c : text)
    if (c != ' ' || single.empty() || single.back() != ' ') single += c;
  last_message = cp437_to_utf8(single);
}

std::string read_whole_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file, "cannot be opened");
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) fail(file, "cannot be read");
  return s.str();
}

void load_parameter_file(const std::filesystem::path& file, WorkingData& data) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail(file, "no such file");
  std::string ext = lower_extension(file);
  if (ext == ".int" || ext == ".hex") return load_intel_hex(file, data);
  if (ext == ".bin") {
    std::string bytes = read_whole_file(file);
    return decode_eprom(file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), data);
  }
  // .DAT, the band data files and anything else: a data file, unless it is a
  // bare EPROM image without the magic.
  std::string bytes = read_whole_file(file);
  bool has_magic = bytes.starts_with(kDataMagic) || bytes.starts_with(kOldDataMagic);
  if (!has_magic && bytes.size() == kEpromSize)
    return decode_eprom(file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), data);
  load_data(file, data);
}

}  // namespace vsk::cli
