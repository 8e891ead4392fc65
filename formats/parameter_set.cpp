#include "formats/parameter_set.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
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

// The format to read bytes as. A data file name holding a bare 4096-byte
// image without the data file mark is an image, as the editor reads it.
FormatTaken format_to_read(const std::filesystem::path& file, std::string_view bytes) {
  FormatTaken taken = format_of(file, bytes);
  if (taken.format->id == Format::data && !looks_like_data_file(bytes, bytes.size()) && bytes.size() == kEpromSize)
    taken.format = &file_format(Format::image);
  return taken;
}

Outcome load_data_file_bytes(const std::filesystem::path& file, std::string_view bytes, WorkingData& data) {
  // An older file has no type byte and leaves byte 3292 alone; marked unset,
  // the decode takes the hardware option from the file's own tail instead.
  data.image[off::kTypeByte] = 0xFF;
  if (Outcome o = read_data_file_bytes(file, bytes, data); !o.ok()) return o;
  SilentFeedback quiet;
  decode_image(data, quiet);
  return {};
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

bool has_format_extension(const std::filesystem::path& file) { return format_by_name(file) != nullptr; }

Outcome read_parameter_file(const std::filesystem::path& file, std::string& bytes) {
  const FileFormat* named = format_by_name(file);
  // A data file is read as far as its format goes; one byte more tells a
  // bare 4096-byte image from a longer file.
  const std::size_t limit = named == nullptr            ? largest_format_size()
                            : named->id == Format::data ? kEpromSize
                                                        : named->max_size;
  return read_file(file, limit + 1, bytes);
}

Outcome load_parameter_bytes(const std::filesystem::path& file, std::string_view bytes, WorkingData& data,
                             std::string_view today, FormatTaken* taken) {
  const FormatTaken chosen = format_to_read(file, bytes);
  if (taken != nullptr) *taken = chosen;
  const FileFormat& format = *chosen.format;
  switch (format.holds) {
    case Holds::image: {
      EpromImage image{};
      if (Outcome o = image_from_bytes(format, file, bytes, image); !o.ok()) return o;
      decode_eprom(image, data, today);
      return {};
    }
    case Holds::parameter_set:
      if (Outcome size = check_format_size(format, file, bytes.size()); !size.ok()) return size;
      return in_file(read_param_json(bytes, data), file);
    case Holds::data_file: break;
  }
  return load_data_file_bytes(file, bytes, data);
}

Outcome load_parameter_set(const std::filesystem::path& file, WorkingData& data, std::string_view today,
                           FormatTaken* taken) {
  std::string bytes;
  if (Outcome read = read_parameter_file(file, bytes); !read.ok()) return read;
  return load_parameter_bytes(file, bytes, data, today, taken);
}

Outcome eprom_image_of_bytes(const std::filesystem::path& file, std::string_view bytes, const DataFolders& folders,
                             std::string_view today, EpromImage& image, FormatTaken* taken) {
  const FormatTaken chosen = format_to_read(file, bytes);
  if (taken != nullptr) *taken = chosen;
  if (chosen.format->holds == Holds::image) return image_from_bytes(*chosen.format, file, bytes, image);
  WorkingData data;
  reset_parameters(data, today);
  if (Outcome loaded = load_parameter_bytes(file, bytes, data, today); !loaded.ok()) return loaded;
  if (Outcome converted = convert_parameter_set(data, folders); !converted.ok()) return in_file(converted, file);
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return {};
}

Outcome eprom_image_of(const std::filesystem::path& file, const DataFolders& folders, std::string_view today,
                       EpromImage& image, FormatTaken* taken) {
  std::string bytes;
  if (Outcome read = read_parameter_file(file, bytes); !read.ok()) return read;
  return eprom_image_of_bytes(file, bytes, folders, today, image, taken);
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

Outcome parameter_set_bytes(const std::filesystem::path& file, Format id, WorkingData& data,
                            const DataFolders& folders, std::string& bytes) {
  const FileFormat& format = file_format(id);
  if (format.holds == Holds::parameter_set) {
    // The checksum the set's image holds, where the image can be built; the
    // set is written all the same when it cannot.
    static_cast<void>(convert_parameter_set(data, folders));
    bytes = write_param_json(data);
    return {};
  }
  if (Outcome converted = convert_parameter_set(data, folders); !converted.ok()) return converted;
  if (format.holds == Holds::image) {
    format.write_image(std::span<const std::uint8_t>(data.image.data(), kEpromSize), file, bytes);
    return {};
  }
  const DataRecord record = data_file_bytes(data.image);
  bytes.assign(record.begin(), record.end());
  return {};
}

Outcome save_parameter_set(const std::filesystem::path& file, Format format, WorkingData& data,
                           const DataFolders& folders) {
  std::string bytes;
  if (Outcome made = parameter_set_bytes(file, format, data, folders, bytes); !made.ok()) return made;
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
    if (Outcome made = parameter_set_bytes(output.file, output.format, data, folders, bytes); !made.ok()) return made;
    if (Outcome added = set.add(output.file, bytes); !added.ok()) return added;
  }
  Outcome committed = set.commit();
  replaced = set.replaced();
  return committed;
}

Outcome save_eprom_image(const std::filesystem::path& file, Format id, const EpromImage& image,
                         const DataFolders& folders, std::string_view today) {
  const FileFormat& format = file_format(id);
  if (format.holds == Holds::image) {
    std::string bytes;
    format.write_image(image, file, bytes);
    return write_file_atomically(file, bytes);
  }
  WorkingData data;
  reset_parameters(data, today);
  decode_eprom(image, data, today);
  if (format.holds == Holds::parameter_set) return write_file_atomically(file, write_param_json(data));
  SilentFeedback quiet;
  const ConversionResult converted = convert_to_eprom_format(data, folders, quiet);
  if (!converted.channels.ok()) return in_file(converted.channels, file);
  return write_data_file(file, data);
}

}  // namespace vsk
