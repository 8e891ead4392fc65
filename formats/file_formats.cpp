#include "formats/file_formats.h"

#include <algorithm>
#include <cctype>

#include "formats/binary_file.h"
#include "formats/data_file.h"
#include "formats/data_record.h"
#include "formats/intel_hex.h"
#include "formats/param_json.h"
#include "formats/srec.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

constexpr FileFormat kFormats[] = {
    {Format::data, "data file", "a data file", "Data", {".dat"}, Holds::data_file, true,
     "the parameter areas and the job data, as vaskor saves them", kOldDataFileSize, kDataFileSize, "", nullptr,
     nullptr, looks_like_data_file, "it begins with the data file mark", "--dat", true},
    {Format::image, "EPROM image", "an EPROM image", "Binary", {".bin"}, Holds::image, true,
     "the 4096-byte EPROM image", kMinImageSize, kEpromSize, "the 4096 bytes of an EPROM image", read_bin_image,
     write_bin, looks_like_bin, "it holds 4096 bytes", "--bin", true},
    {Format::intel_hex, "Intel HEX", "an Intel HEX image", "Intel", {".int", ".hex"}, Holds::image, false,
     "the EPROM image as Intel HEX records", 0, kMaxIntelHexSize,
     "4194304 bytes, far more than the Intel HEX text of an EPROM image", parse_intel_hex, write_intel_hex,
     looks_like_intel_hex, "it begins with ':'", "--int", true},
    {Format::srec, "S-record", "an S-record image", "S-record", {".s19", ".s28", ".mot"}, Holds::image, false,
     "the EPROM image as Motorola S-records", 0, kMaxSrecSize,
     "4194304 bytes, far more than the S-record text of an EPROM image", parse_srec, write_srec, looks_like_srec,
     "it begins with 'S' and a record type", "--srec", false},
    {Format::json, "JSON", "a JSON parameter set", "JSON", {".json"}, Holds::parameter_set, false,
     "a parameter set, as vsk show --json prints it", 0, kMaxJsonSize,
     "1048576 bytes, which no parameter set comes near", nullptr, nullptr, looks_like_param_json,
     "it begins with '{'", "", false},
};

constexpr bool in_order() {
  for (std::size_t i = 0; i < std::size(kFormats); ++i)
    if (static_cast<std::size_t>(kFormats[i].id) != i) return false;
  return true;
}
static_assert(in_order(), "the rows follow the order of Format");

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::span<const FileFormat> file_formats() { return kFormats; }

const FileFormat& file_format(Format id) { return kFormats[static_cast<std::size_t>(id)]; }

const FileFormat* format_by_extension(std::string_view extension) {
  const std::string ext = lower(std::string(extension));
  if (ext.size() < 2) return nullptr;
  for (const FileFormat& f : kFormats)
    if (std::find(f.extensions.begin(), f.extensions.end(), ext) != f.extensions.end()) return &f;
  return nullptr;
}

const FileFormat* format_by_name(const std::filesystem::path& file) {
  return format_by_extension(file.extension().string());
}

const FileFormat* format_by_content(std::string_view start, std::uintmax_t size) {
  start = start.substr(0, kContentStart);
  // Texts first: a 4096-byte text is a text; an image is never all text.
  for (const FileFormat& f : kFormats)
    if (f.recognises != looks_like_bin && f.recognises(start, size)) return &f;
  for (const FileFormat& f : kFormats)
    if (f.recognises == looks_like_bin && f.recognises(start, size)) return &f;
  return nullptr;
}

FormatTaken format_of(const std::filesystem::path& file, std::string_view bytes) {
  if (const FileFormat* named = format_by_name(file)) return {named, false};
  if (const FileFormat* shown = format_by_content(bytes, bytes.size())) return {shown, true};
  return {&file_format(Format::data), false};
}

std::string format_note(const std::filesystem::path& file, const FormatTaken& taken, bool named) {
  // A name that says no format has always been read as a data file (the
  // band data files .nvr are); only another reading is told.
  if (!taken.by_content || taken.format == nullptr || taken.format->id == Format::data) return {};
  return file.string() + ": read as " + std::string(taken.format->a_name) + " (" +
         (named ? "its name says no format; " : "") + std::string(taken.format->recognised_by) + ")";
}

std::size_t largest_format_size() {
  std::size_t largest = 0;
  for (const FileFormat& f : kFormats) largest = std::max(largest, f.max_size);
  return largest;
}

Outcome check_format_size(const FileFormat& format, const std::filesystem::path& file, std::size_t size) {
  if (size > format.max_size) {
    Outcome o = failure(Reason::too_large, file);
    o.detail = "larger than " + std::string(format.too_large);
    return o;
  }
  if (size < format.min_size) {
    Outcome o = failure(Reason::too_short, file);
    o.detail = "shorter than " + std::string(format.a_name) + " (" + std::to_string(size) + " bytes, at least " +
               std::to_string(format.min_size) + " are needed)";
    return o;
  }
  return {};
}

Outcome read_format_file(const std::filesystem::path& file, const FileFormat& format, std::string& bytes) {
  if (Outcome read = read_file(file, format.max_size + 1, bytes); !read.ok()) return read;
  return check_format_size(format, file, bytes.size());
}

Outcome image_from_bytes(const FileFormat& format, const std::filesystem::path& file, std::string_view bytes,
                         EpromImage& image) {
  if (Outcome size = check_format_size(format, file, bytes.size()); !size.ok()) return size;
  std::vector<std::uint8_t> read;
  if (Outcome o = format.read_image(bytes, read); !o.ok()) {
    o.path = file;
    return o;
  }
  image.fill(0xFF);
  std::copy(read.begin(), read.end(), image.begin());
  return {};
}

std::string extensions_text(const FileFormat& format, std::string_view separator) {
  std::string text;
  for (const std::string_view ext : format.extensions)
    if (!ext.empty()) text += (text.empty() ? "" : std::string(separator)) + std::string(ext);
  return text;
}

std::string all_extensions_text() {
  std::string text;
  for (const FileFormat& f : kFormats) text += (text.empty() ? "" : ", ") + extensions_text(f);
  return text;
}

}  // namespace vsk
