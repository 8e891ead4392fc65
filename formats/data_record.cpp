#include "formats/data_record.h"

#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
  return text;
}

Outcome refused_reserved_byte(const std::filesystem::path& file, std::uint8_t value, ReservedRule rule) {
  Outcome o = failure(Reason::reserved_byte, file);
  o.detail = "reserved byte 993 is " + hex_byte(value);
  if (rule == ReservedRule::ff_or_zero)
    o.detail += ", neither 0x00 nor 0xFF";
  else if (value == 0x00)
    o.detail += ", not 0xFF: a data file of vaskor, which vsk convert takes";
  else
    o.detail += ", not 0xFF";
  return o;
}

}  // namespace

Outcome load_data_file(const std::filesystem::path& file, DataRecord& record, ReservedRule rule) {
  record.fill(0);
  std::string bytes;
  if (Outcome read = read_file(file, record.size(), bytes); !read.ok()) return read;
  std::memcpy(record.data(), bytes.data(), bytes.size());
  if (bytes.size() < 16 || std::memcmp(record.data(), kDataMagic, 16) != 0) return failure(Reason::unknown_version, file);
  if (bytes.size() != record.size()) {
    Outcome o = failure(Reason::too_short, file);
    o.detail = "shorter than a data file (" + std::to_string(bytes.size()) + " of " +
               std::to_string(record.size()) + " bytes)";
    return o;
  }
  const std::uint8_t reserved = record[rec::kReserved];
  if (reserved == 0xFF || (reserved == 0x00 && rule == ReservedRule::ff_or_zero)) return {};
  return refused_reserved_byte(file, reserved, rule);
}

Outcome save_data_file(const std::filesystem::path& file, const DataRecord& record) {
  return write_file_atomically(file, std::span<const char>(reinterpret_cast<const char*>(record.data()), record.size()));
}

}  // namespace vsk
