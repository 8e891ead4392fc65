#include "formats/intel_hex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <optional>

#include "formats/record_image.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

constexpr std::size_t kRecordBytes = 32;
constexpr std::string_view kFormat = "Intel HEX";

enum RecordType : std::uint8_t {
  kData = 0x00,
  kEnd = 0x01,
  kSegmentAddress = 0x02,
  kStartSegment = 0x03,
  kLinearAddress = 0x04,
  kStartLinear = 0x05,
};

struct Record {
  std::uint8_t type = 0;
  std::uint16_t address = 0;
  std::vector<std::uint8_t> data;
};

Outcome refused(Reason reason, std::size_t line, std::string detail) {
  return record_refusal(reason, kFormat, line, std::move(detail));
}

// One record line without its ':' and line end. Nothing (with `why`) for a
// record that is refused.
std::optional<Record> parse_record(std::string_view body, std::size_t line, Outcome& why) {
  if (Outcome bad = hex_digit_refusal(kFormat, line, body, 2); !bad.ok()) {
    why = std::move(bad);
    return std::nullopt;
  }
  auto byte_at = [&](std::size_t k) { return hex_pair(body, k); };
  if (body.size() < 10) {
    why = refused(Reason::malformed, line, "the record is truncated");
    return std::nullopt;
  }
  const std::size_t count = byte_at(0);
  const std::size_t expected = 10 + 2 * count;
  if (body.size() != expected) {
    why = refused(Reason::malformed, line,
                  body.size() < expected ? "the record is truncated" : "the record is longer than its byte count");
    return std::nullopt;
  }
  unsigned sum = 0;
  for (std::size_t k = 0; k < 5 + count; ++k) sum += byte_at(k);
  if ((sum & 0xFF) != 0) {
    why = refused(Reason::malformed, line, "checksum mismatch");
    return std::nullopt;
  }
  Record r;
  r.address = static_cast<std::uint16_t>(byte_at(1) << 8 | byte_at(2));
  r.type = byte_at(3);
  for (std::size_t k = 0; k < count; ++k) r.data.push_back(byte_at(4 + k));
  return r;
}

// Places the records into the image, with the base the address records set.
class IntelImage {
 public:
  // False (with `why`) when the record is refused.
  bool add(const Record& r, std::size_t line, Outcome& why) {
    switch (r.type) {
      case kData: return image_.add(std::uint64_t{base_} + r.address, r.data, line, why);
      case kSegmentAddress:
      case kLinearAddress:
        if (r.data.size() != 2) return refuse(why, line, "an address record needs 2 data bytes");
        base_ = static_cast<std::uint32_t>(r.data[0] << 8 | r.data[1]) << (r.type == kLinearAddress ? 16 : 4);
        return true;
      case kStartSegment:
      case kStartLinear: return true;  // an EPROM image has no start address
      default: {
        char type_text[2];
        put_hex2(type_text, r.type);
        return refuse(why, line, "unknown record type " + std::string(type_text, 2));
      }
    }
  }

  const RecordImage& records() const { return image_; }

 private:
  static bool refuse(Outcome& why, std::size_t line, const std::string& detail) {
    why = refused(Reason::malformed, line, detail);
    return false;
  }

  RecordImage image_{kFormat};
  std::uint32_t base_ = 0;
};

// Eight upper-case hexadecimal digits of four bytes at once: the nibbles are
// spread into the bytes of one word and turned into digits together.
// Returns the place after the digits.
char* put_hex4(char* out, const std::uint8_t* bytes) {
  std::uint32_t four;
  std::memcpy(&four, bytes, 4);  // first byte lowest, on the little-endian machines we build for
  std::uint64_t x = four;
  x = (x | x << 16) & 0x0000FFFF0000FFFFull;
  x = (x | x << 8) & 0x00FF00FF00FF00FFull;  // byte 2k holds input byte k
  const std::uint64_t nibbles = (x >> 4 & 0x000F000F000F000Full) | (x & 0x000F000F000F000Full) << 8;
  const std::uint64_t letters = ((nibbles + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
  const std::uint64_t digits = nibbles + 0x3030303030303030ull + letters * 7;
  std::memcpy(out, &digits, 8);
  return out + 8;
}

}  // namespace

std::string intel_hex_text(std::span<const std::uint8_t> image) {
  std::string out;
  intel_hex_text(image, out);
  return out;
}

void intel_hex_text(std::span<const std::uint8_t> image, std::string& out) {
  static_assert(std::endian::native == std::endian::little, "put_hex4 reads its bytes little-endian");
  // ":" count(2) offset(4) type(2) data checksum(2) CRLF, then the end record.
  constexpr std::string_view kEnd = ":00000001FF\r\n";
  const std::size_t records = (image.size() + kRecordBytes - 1) / kRecordBytes;
  out.resize(records * 13 + image.size() * 2 + kEnd.size());  // every byte is written below
  char* p = out.data();
  for (std::size_t at = 0; at < image.size(); at += kRecordBytes) {
    const std::size_t count = std::min(kRecordBytes, image.size() - at);
    const unsigned hi = at >> 8 & 0xFF, lo = at & 0xFF;
    unsigned sum = static_cast<unsigned>(count) + hi + lo;
    *p++ = ':';
    p = put_hex2(p, static_cast<unsigned>(count));
    p = put_hex2(p, hi);
    p = put_hex2(p, lo);
    p = put_hex2(p, 0);
    const std::uint8_t* data = &image[at];
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) p = put_hex4(p, data + k);
    for (; k < count; ++k) p = put_hex2(p, data[k]);
    if (count == kRecordBytes) {
      for (std::size_t i = 0; i < kRecordBytes; ++i) sum += data[i];  // a fixed count the compiler unrolls
    } else {
      for (std::size_t i = 0; i < count; ++i) sum += data[i];
    }
    p = put_hex2(p, -sum & 0xFF);
    *p++ = '\r';
    *p++ = '\n';
  }
  std::copy(kEnd.begin(), kEnd.end(), p);
}

Outcome parse_intel_hex(std::string_view text, std::vector<std::uint8_t>& image) {
  image.clear();
  IntelImage builder;
  bool ended = false;
  std::size_t line_number = 0;
  Outcome why;
  while (!text.empty() && !ended) {
    auto nl = text.find('\n');
    const std::string_view line = trimmed_line(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_number;
    if (line.empty()) continue;
    if (line.front() != ':') return refused(Reason::malformed, line_number, "a record must start with ':'");
    auto record = parse_record(line.substr(1), line_number, why);
    if (!record) return why;
    if (record->type == kEnd) {
      ended = true;
    } else if (!builder.add(*record, line_number, why)) {
      return why;
    }
  }
  if (!builder.records().has_data()) return refused(Reason::malformed, 0, "no data record");
  if (!ended) return refused(Reason::malformed, 0, "the end record is missing");
  image = builder.records().image();
  return {};
}

Outcome save_intel_file(const std::filesystem::path& file, const DataRecord& record,
                        const FirmwareTemplates& templates) {
  EpromImage image;
  if (Outcome built = build_eprom_image(record, templates, image); !built.ok()) return built;
  const std::string text = intel_hex_text(image);
  return write_output_file(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool looks_like_intel_hex(std::string_view start, std::uintmax_t) { return starts_as_records(start, ':'); }

void write_intel_hex(std::span<const std::uint8_t> image, const std::filesystem::path&, std::string& out) {
  intel_hex_text(image, out);
}

Outcome load_intel_file(const std::filesystem::path& file, const Reproduction& repro, DataRecord& record) {
  record.fill(0);
  std::string text;
  if (Outcome read = read_file(file, kMaxIntelHexSize + 1, text); !read.ok()) return read;
  if (text.size() > kMaxIntelHexSize) {
    Outcome o = failure(Reason::too_large, file);
    o.detail = "larger than " + std::to_string(kMaxIntelHexSize) + " bytes, far more than the Intel HEX text of an EPROM image";
    return o;
  }
  std::vector<std::uint8_t> image;
  Outcome o = parse_intel_hex(text, image);
  if (o.ok()) o = record_from_image(image, repro, record);
  if (!o.ok()) o.path = file;
  return o;
}

}  // namespace vsk
