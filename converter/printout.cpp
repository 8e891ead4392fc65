#include "converter/printout.h"

#include <array>
#include <initializer_list>
#include <span>

#include "converter/line_format.h"
#include "image/bcd.h"
#include "image/channel_block.h"
#include "image/image_layout.h"
#include "model/calendar.h"
#include "model/channel_table.h"
#include "model/cp437.h"
#include "model/working_image.h"

namespace vsk {
namespace {

using Args = std::initializer_list<FormatArg>;
using Table = std::span<const std::string_view>;

constexpr std::string_view kToneReceiver[] = {"ToonontvangerZVEI", "ToonontvangerCCIR", " Geen toonontv.  "};
constexpr std::string_view kOptionPrint[] = {
    "  zonder optie print   ", "     Subaudio-G/O      ", " Subaudio-G/O met Nood ", "Nood zonder Subaud.-G/O",
    " Nood zonder Subaud.-G ", "  Subaudio-G met Nood  ", "    Subaudio-Gever     "};
constexpr std::string_view kBand[] = {"  2m (146-162MHz)", "  2m (158-174MHz)", "    4m (68-88MHz)",
                                      "70cm (440-470MHz)", "70cm (400-440MHz)"};
constexpr std::string_view kDisplay[] = {"Status", "Kanal"};
constexpr std::string_view kSpacing[] = {"", "12.5", "20.0", "25.0"};
constexpr std::string_view kToneSystem[] = {" ZVEI I", "ZVEI II", "  CCIR "};
constexpr std::string_view kEmergency[] = {"    aus    ", "ohne Notton", "mit Notton "};
constexpr std::string_view kYesNo[] = {"nee ", "ja  "};
constexpr std::string_view kOffOn[] = {"aus", "ein"};
constexpr std::string_view kCallSignal[] = {"mit Anrufton ", "ohne Anrufton"};
constexpr std::string_view kAckMode[] = {" aus  ", "      ", " ein  ", "+/-500"};
// Group call mode code -> printed number; codes 6-15 have none.
constexpr int kGroupCallMode[] = {0, -1, -1, 3, 2, 1};
// Tone digit bytes 0-31; 15 is "F" and 31 the variable position "V".
constexpr std::string_view kToneDigits = "0123456789ABCDEF??HIJKL??????" "--V";

// Band code of image byte 774 -> `band` for the channel decode.
constexpr int kBandOfCode[] = {1, 2, 0, 4, 3};

std::string hex2(unsigned value) {
  const char* digits = "0123456789ABCDEF";
  return {digits[value >> 4 & 0x0F], digits[value & 0x0F]};
}

// A value without a text: "?" and its raw value, padded to the table's width
// so that the frames stay aligned.
std::string unknown_text(unsigned value, std::size_t width) {
  std::string text = "?" + hex2(value);
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string table_text(Table table, unsigned value) {
  if (value < table.size() && !table[value].empty()) return std::string(table[value]);
  return unknown_text(value, table.back().size());
}

// EPROM image byte m as the record carries it.
std::uint8_t image_byte(const DataRecord& r, std::size_t m) {
  if (m >= off::kParameterBlock && m < off::kParameterBlock + off::kParameterBlockSize) return r[rec::of_image(m)];
  if (m >= off::kSpecialTones && m < off::kSpecialTones + 10) return r[rec::kSpecialTones + (m - off::kSpecialTones)];
  switch (m) {
    case off::kPauseAB: return r[rec::kPauseAB];
    case off::kEncoderAPlusB: return r[rec::kEncoderAPlusB];
    case off::kFirstToneA: return r[rec::kFirstToneA];
    case off::kFirstToneB: return r[rec::kFirstToneB];
    default: return r[rec::kTypeByte];
  }
}

// A text field up to its first zero byte or its width.
std::string field_text(const DataRecord& r, std::size_t offset, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && r[offset + i] != 0; ++i) text.push_back(static_cast<char>(r[offset + i]));
  return text;
}

std::string tone_digit(std::uint8_t b) { return std::string(1, b < kToneDigits.size() ? kToneDigits[b] : '-'); }

std::string tone_code(const DataRecord& r, std::size_t first) {
  std::string code;
  for (std::size_t i = 0; i < 5; ++i) code += tone_digit(image_byte(r, first + i));
  return code;
}

FormatArg number(long long n) { return n; }

std::string date_text(int day, int month, int yy) {
  auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
  return two(day) + "." + two(month) + "." + two(yy);
}

// A date that is no calendar date ends the conversion.
struct NoCalendarDate {
  std::string text;
};

// The administrative date "dd.mm.yy", October also stored as "0:".
std::string admin_date(const DataRecord& r) {
  const std::string raw(r.begin() + rec::kAdminDate, r.begin() + rec::kAdminDate + 8);
  auto digit = [&](std::size_t i) { return raw[i] >= '0' && raw[i] <= '9' ? raw[i] - '0' : -100; };
  const int day = digit(0) * 10 + digit(1);
  const int month = raw[3] == '0' && raw[4] == ':' ? 10 : digit(3) * 10 + digit(4);
  const int yy = digit(6) * 10 + digit(7);
  if (yy < 0 || !is_calendar_date(day, month, full_year(yy))) {
    std::string shown = raw;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    throw NoCalendarDate{"the date \"" + cp437_to_utf8(shown) + "\" is not a valid date"};
  }
  return date_text(day, month, yy);
}

std::string ident_date(const DataRecord& r) {
  const int day = from_bcd(image_byte(r, 771));
  const int month = from_bcd(image_byte(r, 772) & 0x3F);
  const int yy = from_bcd(image_byte(r, 773));
  if (yy > 99 || !is_calendar_date(day, month, full_year(yy)))
    throw NoCalendarDate{"the identification date " + hex2(image_byte(r, 771)) + "." + hex2(image_byte(r, 772) & 0x3F) +
                         "." + hex2(image_byte(r, 773)) + " is not a valid date"};
  return date_text(day, month, yy);
}

void fill(std::vector<std::string>& lines, std::size_t line, Args args) {
  lines[line] = format_line(lines[line], std::span(args.begin(), args.size()));
}

void fill_admin(const DataRecord& r, std::vector<std::string>& lines) {
  fill(lines, 6, {field_text(r, rec::kCustomer, 50)});
  fill(lines, 7, {field_text(r, rec::kClient, 50)});
  fill(lines, 8, {number(r[rec::kDeviceCount] * 256 + r[rec::kDeviceCount + 1]), field_text(r, rec::kMaterial, 15)});
  fill(lines, 9, {table_text(kToneReceiver, r[rec::kReceiverOption]), table_text(kOptionPrint, r[rec::kOptionPrint])});
  fill(lines, 10, {field_text(r, rec::kAccordingTo, 50)});
  fill(lines, 11, {admin_date(r), field_text(r, rec::kMadeBy, 29)});
  for (std::size_t k = 0; k < 10; ++k) fill(lines, 12 + k, {field_text(r, rec::kRemarks + 50 * k, 50)});
}

void fill_identification(const DataRecord& r, std::vector<std::string>& lines) {
  fill(lines, 26, {number(image_byte(r, 768) & 0x3F)});
  fill(lines, 27, {number(image_byte(r, 819) * 256 + image_byte(r, 820))});
  fill(lines, 28, {number(image_byte(r, 769) * 256 + image_byte(r, 770))});
  fill(lines, 29, {ident_date(r)});
}

FormatArg group_call_mode(std::uint8_t b) {
  const unsigned code = b & 0x0F;
  if (code < std::size(kGroupCallMode)) return number(kGroupCallMode[code]);
  return "?" + hex2(code);
}

FormatArg special_tone(const DataRecord& r, std::size_t i) {
  const long long w = image_byte(r, 1907 + 2 * i) * 256 + image_byte(r, 1908 + 2 * i);
  if (w == 0) return std::string("?");
  return number(5000000 / (2 * w));
}

void fill_options(const DataRecord& r, std::vector<std::string>& lines) {
  auto b = [&](std::size_t m) { return image_byte(r, m); };
  fill(lines, 34, {table_text(kBand, b(774)), table_text(kDisplay, b(776))});
  fill(lines, 35, {number(b(782)), number(b(781))});
  fill(lines, 36, {number(b(783) * 10), table_text(kSpacing, b(772) >> 6)});
  fill(lines, 37, {table_text(kToneSystem, b(768) >> 6), number(b(780))});
  fill(lines, 39, {table_text(kEmergency, b(816)), tone_digit(b(817))});
  fill(lines, 42, {number(b(2401) * 10), number(b(2402) * 10)});
  fill(lines, 43, {tone_code(r, 790), tone_code(r, 795)});
  fill(lines, 44, {table_text(kYesNo, b(2077)), number(b(2076) * 10)});
  fill(lines, 47, {tone_code(r, 785), number(b(784))});
  fill(lines, 50, {tone_code(r, 801), group_call_mode(b(806))});
  fill(lines, 51, {table_text(kOffOn, b(807)), table_text(kOffOn, b(808))});
  fill(lines, 52, {tone_digit(b(800)), tone_digit(b(809))});
  fill(lines, 53, {tone_digit(b(818)), table_text(kOffOn, b(775))});
  fill(lines, 54, {table_text(kCallSignal, b(806) >> 7)});
  fill(lines, 57, {tone_code(r, 811), table_text(kAckMode, b(810))});
  fill(lines, 60, {number(b(777)), number(b(778))});
  fill(lines, 61, {number(b(779))});
  fill(lines, 64, {special_tone(r, 0), special_tone(r, 1), special_tone(r, 2), special_tone(r, 3), special_tone(r, 4)});
}

std::string ctcss_text(std::uint8_t code) {
  auto index = ctcss_index_of_code(code);
  if (!index) return unknown_text(code, 13);
  if (*index == 0) return "      -      ";
  const int tenths = ctcss_tenths_hz(*index);
  return std::to_string(*index) + " (" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " Hz)";
}

// MHz with nine decimals, from a frequency in units of 10 Hz.
std::string mhz_text(std::int32_t f) {
  const long long v = f;
  const unsigned long long a = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string fraction = std::to_string(a % 100000 * 10000);
  fraction.insert(0, 9 - fraction.size(), '0');
  return (v < 0 ? "-" : "") + std::to_string(a / 100000) + "." + fraction;
}

void fill_channels(const DataRecord& r, std::vector<std::string>& lines) {
  const std::string format = lines.back();
  lines.pop_back();
  const std::uint8_t band_code = image_byte(r, off::kBandCode);
  for (std::size_t s = 0; s < off::kChannelSlots; ++s) {
    const std::size_t at = rec::of_image(off::kChannelArea + off::kChannelBlockSize * s);
    const std::span<const std::uint8_t, 10> block(r.data() + at, 10);
    if (block[0] >= 0x9A) break;
    std::string channel = hex2(block[0]);
    if (channel[0] == '0') channel[0] = ' ';
    std::string tx = "?", rx = "?";
    if (band_code < std::size(kBandOfCode)) {
      ChannelEntry entry;
      decode_channel_block(block, kBandOfCode[band_code], entry);
      tx = mhz_text(entry.tx_frequency);
      rx = mhz_text(entry.rx_frequency);
    }
    const auto rx_code = static_cast<std::uint8_t>(((block[7] >> 2) & 0x0F) + (block[6] >> 6) * 16);
    const Args args{channel, tx, rx, ctcss_text(block[6] & 0x3F), ctcss_text(rx_code)};
    lines.push_back(format_line(format, std::span(args.begin(), args.size())));
  }
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  }
  return lines;
}

std::string join_crlf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) (text += line) += "\r\n";
  return text;
}

Outcome build_printout(const DataRecord& record, std::string_view template_text, std::string_view contact,
                       std::vector<std::string>& lines) {
  lines = split_lines(template_text);
  if (lines.size() != kPrintoutTemplateLines) return failure(Reason::printout_template);
  const std::string header_contact(contact.substr(0, 49));
  try {
    fill(lines, 0, {header_contact});
    fill(lines, 66, {header_contact});
    fill_admin(record, lines);
    fill_identification(record, lines);
    fill_options(record, lines);
    fill_channels(record, lines);
  } catch (const NoCalendarDate& e) {
    Outcome o = failure(Reason::bad_date);
    o.detail = e.text;
    return o;
  }
  return {};
}

}  // namespace vsk
