#include "formats/parameter_set.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "formats/intel_hex.h"
#include "formats/param_json.h"
#include "image/identification_codec.h"
#include "image/image_build.h"
#include "image/image_layout.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

Outcome in_file(Outcome o, const std::filesystem::path& file) {
  if (!o.ok() && o.path.empty()) o.path = file;
  return o;
}

// Intel HEX text as an EPROM image; cells no record covers are erased.
Outcome intel_hex_image(const std::filesystem::path& file, std::string_view text, EpromImage& image) {
  std::vector<std::uint8_t> bytes;
  if (Outcome parsed = parse_intel_hex(text, bytes); !parsed.ok()) return in_file(parsed, file);
  image.fill(0xFF);
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return {};
}

// The image of a .BIN or .INT file.
Outcome read_image_of(const std::filesystem::path& file, ParameterFile kind, EpromImage& image) {
  if (kind == ParameterFile::image) return read_image_file(file, image);
  std::string text;
  if (Outcome read = read_intel_hex_file(file, text); !read.ok()) return read;
  return intel_hex_image(file, text, image);
}

bool has_data_file_mark(std::string_view bytes) {
  return bytes.starts_with(std::string_view(kDataMagic, 16)) || bytes.starts_with(std::string_view(kOldDataMagic, 16));
}

std::string lower_extension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

Outcome convert_parameter_set(WorkingData& data, const DataFolders& folders) {
  SilentFeedback quiet;
  const ConversionResult converted = convert_to_eprom_format(data, folders, quiet);
  if (!converted.template_load.ok()) return converted.template_load;
  return converted.channels;
}

void decode_eprom(const EpromImage& image, WorkingData& data, std::string_view today) {
  std::copy(image.begin(), image.end(), data.image.begin());
  SilentFeedback quiet;
  decode_image(data, quiet);
  reset_admin_data(data, today);
}

bool has_parameter_file_extension(const std::filesystem::path& file) {
  const std::string ext = lower_extension(file);
  return ext == ".dat" || parameter_file_kind(file) != ParameterFile::data;
}

ParameterFile parameter_file_kind(const std::filesystem::path& file) {
  const std::string ext = lower_extension(file);
  if (ext == ".bin") return ParameterFile::image;
  if (ext == ".int" || ext == ".hex") return ParameterFile::intel_hex;
  if (ext == ".json") return ParameterFile::json;
  return ParameterFile::data;
}

Outcome load_parameter_set(const std::filesystem::path& file, WorkingData& data, std::string_view today) {
  EpromImage image{};
  std::string bytes;
  switch (parameter_file_kind(file)) {
    case ParameterFile::image:
    case ParameterFile::intel_hex:
      if (Outcome o = read_image_of(file, parameter_file_kind(file), image); !o.ok()) return o;
      decode_eprom(image, data, today);
      return {};
    case ParameterFile::json:
      if (Outcome read = read_param_json_file(file, bytes); !read.ok()) return read;
      return in_file(read_param_json(bytes, data), file);
    case ParameterFile::data: break;
  }
  // A data file is read as far as its format goes; one byte more tells a
  // bare 4096-byte image from a longer file.
  if (Outcome read = read_file(file, kEpromSize + 1, bytes); !read.ok()) return read;
  if (!has_data_file_mark(bytes) && bytes.size() == kEpromSize) {
    std::copy(bytes.begin(), bytes.end(), image.begin());
    decode_eprom(image, data, today);
    return {};
  }
  // An older file has no type byte and leaves byte 3292 alone; marked unset,
  // the decode takes the hardware option from the file's own tail instead.
  data.image[off::kTypeByte] = 0xFF;
  if (Outcome o = read_data_file_bytes(file, bytes, data); !o.ok()) return o;
  SilentFeedback quiet;
  decode_image(data, quiet);
  return {};
}

Outcome eprom_image_of(const std::filesystem::path& file, const DataFolders& folders, std::string_view today,
                       EpromImage& image) {
  const ParameterFile kind = parameter_file_kind(file);
  if (kind == ParameterFile::image || kind == ParameterFile::intel_hex) return read_image_of(file, kind, image);
  WorkingData data;
  reset_parameters(data, today);
  if (Outcome loaded = load_parameter_set(file, data, today); !loaded.ok()) return loaded;
  if (Outcome converted = convert_parameter_set(data, folders); !converted.ok()) return in_file(converted, file);
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return {};
}

Outcome check_radio_image(const EpromImage& image) {
  if (const ImageChecksum c = image_checksum(image); !c.holds()) {
    Outcome o = failure(Reason::bad_checksum);
    o.detail = "the checksum at 819-822 is " + hex(c.stored, 4) + "/" + hex(c.complement, 4) + ", the sum of its " +
               std::to_string(kEpromSize) + " bytes " + hex(c.computed, 4);
    return o;
  }
  if (!is_known_software_version(image[off::kIdentVersion])) {
    Outcome o = failure(Reason::unknown_software);
    o.detail = "byte 0x300 is " + hex(image[off::kIdentVersion], 2) + ", whose software version " +
               std::to_string(image[off::kIdentVersion] & 0x3F) + " is not 1 or 2";
    return o;
  }
  return {};
}

Outcome parameter_set_bytes(ParameterFile kind, WorkingData& data, const DataFolders& folders, std::string& bytes) {
  if (kind == ParameterFile::json) {
    // The checksum the set's image holds, where the image can be built; the
    // set is written all the same when it cannot.
    static_cast<void>(convert_parameter_set(data, folders));
    bytes = write_param_json(data);
    return {};
  }
  if (Outcome converted = convert_parameter_set(data, folders); !converted.ok()) return converted;
  const std::span<const std::uint8_t> image(data.image.data(), kEpromSize);
  switch (kind) {
    case ParameterFile::data: {
      const DataRecord record = data_file_bytes(data.image);
      bytes.assign(record.begin(), record.end());
      break;
    }
    case ParameterFile::image: bytes.assign(image.begin(), image.end()); break;
    case ParameterFile::intel_hex: bytes = intel_hex_text(image); break;
    case ParameterFile::json: break;
  }
  return {};
}

Outcome save_parameter_set(const std::filesystem::path& file, ParameterFile kind, WorkingData& data,
                           const DataFolders& folders) {
  std::string bytes;
  if (Outcome made = parameter_set_bytes(kind, data, folders, bytes); !made.ok()) return made;
  return write_file_atomically(file, bytes);
}

Outcome save_parameter_files(std::span<const ParameterOutput> outputs, WorkingData& data,
                             const DataFolders& folders, std::size_t& replaced) {
  replaced = 0;
  std::vector<std::filesystem::path> targets;
  for (const ParameterOutput& output : outputs) targets.push_back(output.file);
  remove_stale_temporaries(targets);
  ReplacementSet set;
  std::string bytes;
  for (const ParameterOutput& output : outputs) {
    if (Outcome made = parameter_set_bytes(output.kind, data, folders, bytes); !made.ok()) return made;
    if (Outcome added = set.add(output.file, bytes); !added.ok()) return added;
  }
  Outcome committed = set.commit();
  replaced = set.replaced();
  return committed;
}

Outcome save_eprom_image(const std::filesystem::path& file, ParameterFile kind, const EpromImage& image,
                         const DataFolders& folders, std::string_view today) {
  if (kind == ParameterFile::image) return write_file_atomically(file, {reinterpret_cast<const char*>(image.data()), image.size()});
  if (kind == ParameterFile::intel_hex) return write_file_atomically(file, intel_hex_text(image));
  WorkingData data;
  reset_parameters(data, today);
  decode_eprom(image, data, today);
  if (kind == ParameterFile::json) return write_file_atomically(file, write_param_json(data));
  SilentFeedback quiet;
  const ConversionResult converted = convert_to_eprom_format(data, folders, quiet);
  if (!converted.channels.ok()) return in_file(converted.channels, file);
  return write_data_file(file, data);
}

}  // namespace vsk
