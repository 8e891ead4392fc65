#include "formats/srec.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "formats/record_image.h"

namespace vsk {
namespace {

constexpr std::size_t kRecordBytes = 32;
constexpr std::string_view kFormat = "S-record";
constexpr std::string_view kHeader = "vaskor";

// Address bytes of each record type S0..S9; 0 for the reserved S4.
constexpr std::size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

enum class Kind { header, data, count, end };

Kind kind_of(int type) {
  switch (type) {
    case 0: return Kind::header;
    case 1:
    case 2:
    case 3: return Kind::data;
    case 5:
    case 6: return Kind::count;
    default: return Kind::end;
  }
}

struct Record {
  int type = 0;
  std::uint32_t address = 0;
  std::vector<std::uint8_t> data;
};

Outcome refused(Reason reason, std::size_t line, std::string detail) {
  return record_refusal(reason, kFormat, line, std::move(detail));
}

std::string hex_byte(unsigned b) {
  char text[2];
  put_hex2(text, b);
  return "0x" + std::string(text, 2);
}

// One line without its line end. Nothing (with `why`) for a record that is
// refused.
std::optional<Record> parse_record(std::string_view line, std::size_t number, Outcome& why) {
  if (line.front() != 'S') {
    why = refused(Reason::malformed, number, "a record must start with 'S'");
    return std::nullopt;
  }
  if (line.size() < 2 || line[1] < '0' || line[1] > '9' || line[1] == '4') {
    why = refused(Reason::malformed, number,
                  line.size() < 2 ? "the record is truncated" : "unknown record type S" + std::string(1, line[1]));
    return std::nullopt;
  }
  Record r;
  r.type = line[1] - '0';
  const std::string_view body = line.substr(2);
  if (Outcome bad = hex_digit_refusal(kFormat, number, body, 3); !bad.ok()) {
    why = std::move(bad);
    return std::nullopt;
  }
  auto byte_at = [&](std::size_t k) { return hex_pair(body, k); };
  const std::size_t address_bytes = kAddressBytes[r.type];
  if (body.size() < 2) {
    why = refused(Reason::malformed, number, "the record is truncated");
    return std::nullopt;
  }
  // The count covers the address, the data and the checksum.
  const std::size_t count = byte_at(0);
  if (count < address_bytes + 1) {
    why = refused(Reason::malformed, number,
                  "the byte count " + hex_byte(static_cast<unsigned>(count)) + " leaves no room for the " +
                      std::to_string(address_bytes) + " address bytes and the checksum of an S" +
                      std::string(1, line[1]) + " record");
    return std::nullopt;
  }
  const std::size_t expected = 2 + 2 * count;
  if (body.size() != expected) {
    why = refused(Reason::malformed, number,
                  body.size() < expected ? "the record is truncated" : "the record is longer than its byte count");
    return std::nullopt;
  }
  unsigned sum = 0;
  for (std::size_t k = 0; k < count; ++k) sum += byte_at(k);
  const unsigned checksum = ~sum & 0xFF;
  if (byte_at(count) != checksum) {
    why = refused(Reason::malformed, number,
                  "checksum mismatch (the record holds " + hex_byte(byte_at(count)) + ", its bytes give " +
                      hex_byte(checksum) + ")");
    return std::nullopt;
  }
  for (std::size_t k = 1; k <= address_bytes; ++k) r.address = r.address << 8 | byte_at(k);
  for (std::size_t k = address_bytes + 1; k < count; ++k) r.data.push_back(byte_at(k));
  return r;
}

// Appends one record of `type` with its count and checksum.
void put_record(std::string& out, int type, std::uint32_t address, std::size_t address_bytes,
                std::span<const std::uint8_t> data) {
  const std::size_t count = address_bytes + data.size() + 1;
  const std::size_t at = out.size();
  out.resize(at + 4 + 2 * count + 1);
  char* p = out.data() + at;
  *p++ = 'S';
  *p++ = static_cast<char>('0' + type);
  unsigned sum = static_cast<unsigned>(count);
  p = put_hex2(p, static_cast<unsigned>(count));
  for (std::size_t k = address_bytes; k-- > 0;) {
    const unsigned b = address >> (8 * k) & 0xFF;
    sum += b;
    p = put_hex2(p, b);
  }
  for (const std::uint8_t b : data) {
    sum += b;
    p = put_hex2(p, b);
  }
  p = put_hex2(p, ~sum & 0xFF);
  *p = '\n';
}

}  // namespace

std::string srec_text(std::span<const std::uint8_t> image, SrecAddress address) {
  const bool wide = address == SrecAddress::three_bytes;
  const std::size_t address_bytes = wide ? 3 : 2;
  std::string out;
  out.reserve(image.size() * 2 + image.size() / kRecordBytes * 14 + 64);
  put_record(out, 0, 0, 2, std::span(reinterpret_cast<const std::uint8_t*>(kHeader.data()), kHeader.size()));
  std::uint32_t records = 0;
  for (std::size_t at = 0; at < image.size(); at += kRecordBytes, ++records)
    put_record(out, wide ? 2 : 1, static_cast<std::uint32_t>(at), address_bytes,
               image.subspan(at, std::min(kRecordBytes, image.size() - at)));
  if (records <= 0xFFFF)
    put_record(out, 5, records, 2, {});
  else
    put_record(out, 6, records, 3, {});
  put_record(out, wide ? 8 : 9, 0, address_bytes, {});
  return out;
}

void write_srec(std::span<const std::uint8_t> image, const std::filesystem::path& file, std::string& out) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  out = srec_text(image, ext == ".s28" ? SrecAddress::three_bytes : SrecAddress::two_bytes);
}

Outcome parse_srec(std::string_view text, std::vector<std::uint8_t>& image) {
  image.clear();
  RecordImage records(kFormat);
  std::size_t line_number = 0, data_records = 0;
  std::optional<Kind> last;  // the kind of the last record read
  Outcome why;
  while (!text.empty() && last != Kind::end) {
    const auto nl = text.find('\n');
    const std::string_view line = trimmed_line(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_number;
    if (line.empty()) continue;
    const std::optional<Record> r = parse_record(line, line_number, why);
    if (!r) return why;
    last = kind_of(r->type);
    switch (*last) {
      case Kind::header: break;
      case Kind::data:
        if (!records.add(r->address, r->data, line_number, why)) return why;
        ++data_records;
        break;
      case Kind::count:
        if (!r->data.empty()) return refused(Reason::malformed, line_number, "a count record holds no data");
        if (r->address != data_records)
          return refused(Reason::malformed, line_number,
                         "the count record says " + std::to_string(r->address) + " data records, " +
                             std::to_string(data_records) + " came before it");
        break;
      case Kind::end:
        if (!r->data.empty()) return refused(Reason::malformed, line_number, "an end record holds no data");
        break;
    }
  }
  if (!records.has_data()) return refused(Reason::malformed, 0, "no data record");
  if (last != Kind::end && last != Kind::count)
    return refused(Reason::malformed, 0,
                   "neither an end record (S9, S8, S7) nor a count record (S5, S6) follows the last data record: "
                   "the text may be cut short");
  image = records.image();
  return {};
}

bool looks_like_srec(std::string_view start, std::uintmax_t) {
  if (!starts_as_records(start, 'S')) return false;
  const auto first = start.find('S');
  return first + 1 < start.size() && start[first + 1] >= '0' && start[first + 1] <= '9';
}

}  // namespace vsk
