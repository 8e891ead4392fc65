#include "converter/printout.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "converter/line_format.h"
#include "image/bcd.h"
#include "image/channel_block.h"
#include "image/device_option_table.h"
#include "image/image_layout.h"
#include "model/calendar.h"
#include "model/channel_table.h"
#include "model/cp437.h"
#include "model/tone_systems.h"
#include "model/working_image.h"

namespace vsk {
namespace {

using Args = std::initializer_list<FormatArg>;

constexpr std::string_view kToneReceiver[] = {"ToonontvangerZVEI", "ToonontvangerCCIR", " Geen toonontv.  "};
constexpr std::string_view kOptionPrint[] = {
    "  zonder optie print   ", "     Subaudio-G/O      ", " Subaudio-G/O met Nood ", "Nood zonder Subaud.-G/O",
    " Nood zonder Subaud.-G ", "  Subaudio-G met Nood  ", "    Subaudio-Gever     "};
constexpr std::string_view kDisplay[] = {"Status", "Kanal"};
constexpr std::string_view kSpacing[] = {"", "12.5", "20.0", "25.0"};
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

template <class Texts>
std::string table_text(const Texts& table, unsigned value) {
  if (value < std::size(table) && !std::string_view(table[value]).empty()) return std::string(table[value]);
  return unknown_text(value, std::string_view(table[std::size(table) - 1]).size());
}

// The band of each band code, right-aligned in 17 places.
const std::array<std::string, kBandCount>& band_texts() {
  static const auto texts = [] {
    std::array<std::string, kBandCount> t;
    for (std::size_t code = 0; code < t.size(); ++code) {
      const std::string_view band = kBandTexts[static_cast<std::size_t>(kBandOfCode[code])];
      t[code] = std::string(17 - band.size(), ' ') + std::string(band);
    }
    return t;
  }();
  return texts;
}

// The tone systems whose firmware the converter carries, centred in 7
// places with an odd blank on the left.
const std::array<std::string, 3>& tone_system_texts() {
  static const auto texts = [] {
    std::array<std::string, 3> t;
    for (std::size_t i = 0; i < t.size(); ++i) {
      const std::string_view name = kToneSystemTexts[i];
      const std::size_t pad = 7 - name.size();
      t[i] = std::string(pad - pad / 2, ' ') + std::string(name) + std::string(pad / 2, ' ');
    }
    return t;
  }();
  return texts;
}

// EPROM image byte m as the record carries it.
std::uint8_t image_byte(const DataRecord& r, std::size_t m) {
  const auto at = record_offset_of(m);
  return at ? r[*at] : 0;
}

// A text field up to its first zero byte or its width.
std::string field_text(const DataRecord& r, std::size_t offset, std::size_t width) {
  const auto* first = r.data() + offset;
  return std::string(first, std::find(first, first + width, std::uint8_t{0}));
}

std::string tone_digit(std::uint8_t b) { return std::string(1, b < kToneDigits.size() ? kToneDigits[b] : '-'); }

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
  const std::uint8_t day_byte = image_byte(r, off::kDateDay);
  const std::uint8_t month_byte = image_byte(r, off::kDateMonth) & 0x3F;
  const std::uint8_t year_byte = image_byte(r, off::kDateYear);
  const int day = from_bcd(day_byte), month = from_bcd(month_byte), yy = from_bcd(year_byte);
  if (yy > 99 || !is_calendar_date(day, month, full_year(yy)))
    throw NoCalendarDate{"the identification date " + hex2(day_byte) + "." + hex2(month_byte) + "." + hex2(year_byte) +
                         " is not a valid date"};
  return date_text(day, month, yy);
}

// The printout as it is written, in template order: a line with values is
// formatted, the lines before it are copied as they stand.
class Page {
 public:
  Page(const PrintoutTemplate& printout, std::string& out, std::vector<std::size_t>* line_ends)
      : printout_(printout), out_(out), line_ends_(line_ends) {}

  void fill(std::size_t line, Args args) {
    copy_up_to(line);
    repeat(line, args);
    next_ = line + 1;
  }
  void copy_up_to(std::size_t line) {
    for (; next_ < line; ++next_) {
      out_ += printout_.lines[next_];
      end_line();
    }
  }
  // One more line from the format of `line`, which itself is not printed.
  void repeat(std::size_t line, Args args) {
    format_line_into(out_, printout_.formats[line], std::span(args.begin(), args.size()));
    end_line();
  }

 private:
  // A text may hold a line break of its own: the lines are told apart by
  // where they end, not by the breaks in the text.
  void end_line() {
    if (line_ends_) line_ends_->push_back(out_.size());
    out_ += "\r\n";
  }

  const PrintoutTemplate& printout_;
  std::string& out_;
  std::vector<std::size_t>* line_ends_;
  std::size_t next_ = 0;
};

void fill_admin(const DataRecord& r, Page& page) {
  page.fill(6, {field_text(r, rec::kCustomer, 50)});
  page.fill(7, {field_text(r, rec::kClient, 50)});
  page.fill(8, {number(r[rec::kDeviceCount] * 256 + r[rec::kDeviceCount + 1]), field_text(r, rec::kMaterial, 15)});
  page.fill(9, {table_text(kToneReceiver, r[rec::kReceiverOption]), table_text(kOptionPrint, r[rec::kOptionPrint])});
  page.fill(10, {field_text(r, rec::kAccordingTo, 50)});
  page.fill(11, {admin_date(r), field_text(r, rec::kMadeBy, 29)});
  for (std::size_t k = 0; k < 10; ++k) page.fill(12 + k, {field_text(r, rec::kRemarks + 50 * k, 50)});
}

// A big-endian word of the image.
long long word_at(const DataRecord& r, std::size_t m) { return image_byte(r, m) * 256 + image_byte(r, m + 1); }

void fill_identification(const DataRecord& r, Page& page) {
  page.fill(26, {number(image_byte(r, off::kIdentVersion) & 0x3F)});
  page.fill(27, {number(word_at(r, off::kChecksum))});
  page.fill(28, {number(word_at(r, off::kPromNumber))});
  page.fill(29, {ident_date(r)});
}

FormatArg group_call_mode(std::uint8_t b) {
  const unsigned code = b & 0x0F;
  if (code < std::size(kGroupCallMode)) return number(kGroupCallMode[code]);
  return "?" + hex2(code);
}

FormatArg special_tone(const DataRecord& r, std::size_t i) {
  const long long w = word_at(r, option_offset("special_tones") + 2 * i);
  if (w == 0) return std::string("?");
  return number(5000000 / (2 * w));
}

// Five tone digits from the first byte of an option.
std::string tone_code(const DataRecord& r, std::size_t first) {
  std::string code;
  for (std::size_t i = 0; i < 5; ++i) code += tone_digit(image_byte(r, first + i));
  return code;
}

void fill_options(const DataRecord& r, Page& page) {
  auto b = [&](std::size_t m) { return image_byte(r, m); };
  page.fill(34, {table_text(band_texts(), b(option_offset("band"))), table_text(kDisplay, b(option_offset("display_mode")))});
  page.fill(35, {number(b(option_offset("squelch_open_time"))), number(b(option_offset("tx_time_limit")))});
  page.fill(36, {number(b(option_offset("tx_lead_time")) * 10),
                 table_text(kSpacing, b(option_offset("channel_spacing")) >> 6)});
  page.fill(37, {table_text(tone_system_texts(), b(option_offset("tone_system")) >> 6),
                 number(b(option_offset("cold_start_channel")))});
  page.fill(
      39, {table_text(kEmergency, b(option_offset("emergency_mode"))), tone_digit(b(option_offset("emergency_tone")))});
  page.fill(42, {number(b(option_offset("first_tone_a")) * 10), number(b(option_offset("first_tone_b")) * 10)});
  page.fill(43, {tone_code(r, option_offset("encoder_a")), tone_code(r, option_offset("encoder_b"))});
  page.fill(44, {table_text(kYesNo, b(option_offset("encoder_a_plus_b"))), number(b(option_offset("pause_a_b")) * 10)});
  page.fill(47, {tone_code(r, option_offset("id_code")), number(b(option_offset("id_repeat")))});
  page.fill(50, {tone_code(r, option_offset("decoder_code")), group_call_mode(b(option_offset("group_call_mode")))});
  page.fill(51, {table_text(kOffOn, b(option_offset("external_signal"))),
                 table_text(kOffOn, b(option_offset("authorisation")))});
  page.fill(52, {tone_digit(b(option_offset("collective_tone"))), tone_digit(b(option_offset("clear_tone")))});
  page.fill(53, {tone_digit(b(option_offset("group_call_tone"))), table_text(kOffOn, b(option_offset("atris_mode")))});
  page.fill(54, {table_text(kCallSignal, b(option_offset("call_signal")) >> 7)});
  page.fill(57, {tone_code(r, option_offset("ack_code")), table_text(kAckMode, b(option_offset("ack_mode")))});
  page.fill(60, {number(b(option_offset("status_lower"))), number(b(option_offset("status_upper")))});
  page.fill(61, {number(b(option_offset("preselect_status")))});
  page.fill(64, {special_tone(r, 0), special_tone(r, 1), special_tone(r, 2), special_tone(r, 3), special_tone(r, 4)});
}

std::string ctcss_text(std::uint8_t code) {
  // The texts of the tone indices, made once.
  static const auto kTexts = [] {
    std::array<std::string, kCtcssToneCount + 1> texts{"      -      "};
    for (int i = 1; i <= kCtcssToneCount; ++i) {
      const int tenths = ctcss_tenths_hz(i);
      texts[static_cast<std::size_t>(i)] =
          std::to_string(i) + " (" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " Hz)";
    }
    return texts;
  }();
  auto index = ctcss_index_of_code(code);
  if (!index) return unknown_text(code, 13);
  return kTexts[static_cast<std::size_t>(*index)];
}

// MHz with nine decimals, from a frequency in units of 10 Hz.
std::string mhz_text(std::int32_t f) {
  const long long v = f;
  const unsigned long long a = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char text[32];
  char* end = text + sizeof text;
  char* p = end;
  unsigned long long fraction = a % 100000 * 10000;  // nine decimals
  for (int i = 0; i < 9; ++i, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
  *--p = '.';
  unsigned long long whole = a / 100000;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (v < 0) *--p = '-';
  return std::string(p, end);
}

// Channel lines from the last line of the template, one per used slot.
void fill_channels(const DataRecord& r, Page& page) {
  constexpr std::size_t kChannelLine = kPrintoutTemplateLines - 1;
  page.copy_up_to(kChannelLine);
  const std::uint8_t band_code = image_byte(r, option_offset("band"));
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
    page.repeat(kChannelLine, {channel, tx, rx, ctcss_text(block[6] & 0x3F), ctcss_text(rx_code)});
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

PrintoutTemplate::PrintoutTemplate(std::string_view text) {
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    formats.push_back(parse_line_format(line));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  }
}

namespace {

Outcome print(const DataRecord& record, const PrintoutTemplate& printout, std::string_view contact, std::string& text,
              std::vector<std::size_t>* line_ends) {
  if (printout.lines.size() != kPrintoutTemplateLines) return failure(Reason::printout_template);
  const std::string header_contact(contact.substr(0, 49));
  text.clear();
  text.reserve(8192);
  Page page(printout, text, line_ends);
  try {
    page.fill(0, {header_contact});
    fill_admin(record, page);
    fill_identification(record, page);
    fill_options(record, page);
    page.fill(66, {header_contact});
    fill_channels(record, page);
  } catch (const NoCalendarDate& e) {
    Outcome o = failure(Reason::bad_date);
    o.detail = e.text;
    return o;
  }
  return {};
}

}  // namespace

Outcome print_record(const DataRecord& record, const PrintoutTemplate& printout, std::string_view contact,
                     std::string& text) {
  return print(record, printout, contact, text, nullptr);
}

Outcome build_printout(const DataRecord& record, std::string_view template_text, std::string_view contact,
                       std::vector<std::string>& lines) {
  std::string text;
  std::vector<std::size_t> ends;
  const Outcome printed = print(record, PrintoutTemplate(template_text), contact, text, &ends);
  if (printed.reason == Reason::printout_template) {
    lines = split_lines(template_text);
    return printed;
  }
  lines.clear();
  std::size_t begin = 0;
  for (std::size_t end : ends) {
    lines.emplace_back(text, begin, end - begin);
    begin = end + 2;  // after the CRLF
  }
  return printed;
}

}  // namespace vsk
