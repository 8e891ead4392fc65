#include "formats/binary_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "image/image_layout.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

constexpr std::size_t kTextMax = 49;

// Blanks over the field, then the text (at most width - 1 characters) and a zero.
void put_terminated(DataRecord& record, std::size_t offset, std::size_t width, std::string_view text) {
  std::fill_n(record.begin() + offset, width, ' ');
  text = text.substr(0, std::min(width - 1, kTextMax));
  std::copy(text.begin(), text.end(), record.begin() + offset);
  record[offset + text.size()] = 0;
}

void put_raw(DataRecord& record, std::size_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(), record.begin() + offset);
}

// "dd.mm.yy" with October written "0:", as the programmer stores it.
std::string admin_date_text(int day, int month, int year) {
  char text[9];
  text[0] = static_cast<char>('0' + day / 10 % 10);
  text[1] = static_cast<char>('0' + day % 10);
  text[2] = '.';
  text[3] = static_cast<char>('0' + month / 10 % 10);
  text[4] = static_cast<char>('0' + month % 10);
  if (month == 10) {
    text[3] = '0';
    text[4] = ':';
  }
  text[5] = '.';
  text[6] = static_cast<char>('0' + year / 10 % 10);
  text[7] = static_cast<char>('0' + year % 10);
  return std::string(text, 8);
}

}  // namespace

Outcome build_eprom_image(const DataRecord& record, const FirmwareTemplates& templates, EpromImage& image) {
  const int tone_system = tone_system_of(record);
  auto tmpl = tone_system > 2 ? std::span<const std::uint8_t>{} : templates.by_tone_system[static_cast<std::size_t>(tone_system)];
  if (tmpl.size() != kEpromSize) {
    Outcome o = failure(Reason::template_missing);
    o.detail = "tone system " + std::to_string(tone_system) + (tone_system == 3 ? " (ZVEI II erw)" : "");
    return o;
  }
  std::copy(tmpl.begin(), tmpl.end(), image.begin());
  for (const ParameterArea& a : kParameterAreas)
    std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(a.record), a.size,
                image.begin() + static_cast<std::ptrdiff_t>(a.image));
  return {};
}

void reproduce_admin_data(const Reproduction& repro, DataRecord& record) {
  put_raw(record, 0, std::string_view(kDataMagic, 16));
  put_terminated(record, rec::kCustomer, 50, "Reproduced from binary data");
  put_terminated(record, rec::kClient, 50, repro.contact);
  record[rec::kDeviceCount] = 0x00;
  record[rec::kDeviceCount + 1] = 0x01;
  put_raw(record, rec::kMaterial, "Galvor Standard");
  record[rec::kReceiverOption] = 0;
  record[rec::kOptionPrint] = record[rec::kTypeByte];
  std::fill_n(record.begin() + rec::kAccordingTo, 50, ' ');
  put_raw(record, rec::kAdminDate, admin_date_text(repro.day, repro.month, repro.year));
  put_terminated(record, rec::kMadeBy, 29, "Galvor Standard bin producer");

  std::fill_n(record.begin() + rec::kRemarks, 500, ' ');
  auto remark = [&](int line, std::string_view text) {
    put_terminated(record, rec::kRemarks + 50 * static_cast<std::size_t>(line - 1), 50, text);
  };
  remark(1, "Galvor Standard (NOVRA) DAT<->BIN convertor v1.0");
  remark(2, repro.producer);
  remark(4, repro.contact);
  remark(5, "");
  remark(7, "DISCLAIMER:");
  remark(8, "This program is provided to you without warranty.");
  remark(9, "You may use it at your own risk.");
  remark(10, "I cannot be held responsible for any harm caused.");

  std::fill_n(record.begin() + rec::kReserved, kDataFileSize - rec::kReserved, 0xFF);
}

Outcome record_from_image(std::span<const std::uint8_t> image, const Reproduction& repro, DataRecord& record) {
  record.fill(0);
  if (image.size() < kMinImageSize) {
    Outcome o = failure(Reason::too_short);
    o.detail = "the image has " + std::to_string(image.size()) + " bytes, at least " + std::to_string(kMinImageSize) +
               " are needed";
    return o;
  }
  for (const ParameterArea& a : kParameterAreas)
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(a.image), a.size,
                record.begin() + static_cast<std::ptrdiff_t>(a.record));
  reproduce_admin_data(repro, record);
  return {};
}

Outcome write_output_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  // Outputs are derived from the input and made again at will, so they are
  // not flushed to the disk one by one: what matters is that a failed write
  // never replaces a good file or leaves a partial one.
  return write_file_atomically(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, Durability::unsynced);
}

Outcome save_binary_file(const std::filesystem::path& file, const DataRecord& record,
                         const FirmwareTemplates& templates) {
  EpromImage image;
  if (Outcome built = build_eprom_image(record, templates, image); !built.ok()) return built;
  return write_output_file(file, image);
}

Outcome check_image_file_size(std::size_t size) {
  if (size < kMinImageSize) {
    Outcome o = failure(Reason::too_short);
    o.detail = "shorter than an EPROM image (" + std::to_string(size) + " bytes, at least " +
               std::to_string(kMinImageSize) + " are needed)";
    return o;
  }
  if (size > kEpromSize) {
    Outcome o = failure(Reason::too_large);
    o.detail = "larger than the " + std::to_string(kEpromSize) + " bytes of an EPROM image";
    return o;
  }
  return {};
}

Outcome read_bin_image(std::string_view bytes, std::vector<std::uint8_t>& image) {
  image.assign(bytes.begin(), bytes.end());
  return {};
}

void write_bin(std::span<const std::uint8_t> image, const std::filesystem::path&, std::string& out) {
  out.assign(image.begin(), image.end());
}

bool looks_like_bin(std::string_view, std::uintmax_t size) { return size == kEpromSize; }

Outcome read_image_file(const std::filesystem::path& file, EpromImage& image) {
  std::string bytes;
  if (Outcome read = read_file(file, kEpromSize + 1, bytes); !read.ok()) return read;
  if (Outcome o = check_image_file_size(bytes.size()); !o.ok()) {
    o.path = file;
    return o;
  }
  image.fill(0xFF);
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return {};
}

Outcome load_binary_file(const std::filesystem::path& file, const Reproduction& repro, DataRecord& record) {
  record.fill(0);
  EpromImage image;
  if (Outcome read = read_image_file(file, image); !read.ok()) return read;
  return record_from_image(image, repro, record);
}

}  // namespace vsk
