#include "formats/channel_plan.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "formats/csv.h"
#include "formats/param_json.h"
#include "image/channel_block.h"
#include "model/channel_check.h"
#include "model/working_data.h"

namespace vsk {
namespace {

enum Column : std::size_t { number, tx, rx, tx_tone, rx_tone, column_count };

constexpr std::array<std::string_view, column_count> kHeaders = {"number", "TX MHz", "RX MHz", "TSQ encoder",
                                                                 "TSQ decoder"};

// Header names are matched without case, blanks or punctuation; the labels
// of the channel form and of vsk show are taken too.
constexpr std::array<std::array<std::string_view, 3>, column_count> kHeaderNames = {{
    {"number", "kanal", "channel"},
    {"txmhz", "txfrequenz", "tx"},
    {"rxmhz", "rxfrequenz", "rx"},
    {"tsqencoder", "tsqgeber", "txtone"},
    {"tsqdecoder", "tsqauswerter", "rxtone"},
}};

std::string normalised(std::string_view name) {
  std::string n;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

std::optional<Column> column_of(std::string_view header) {
  const std::string n = normalised(header);
  for (std::size_t c = 0; c < column_count; ++c)
    for (auto name : kHeaderNames[c])
      if (n == name) return static_cast<Column>(c);
  return std::nullopt;
}

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal number with a point or a comma and at most `decimals` places
// that matter (further places must be zeros), scaled to those places.
std::optional<std::int64_t> decimal_value(std::string_view text, int decimals) {
  const auto mark = text.find_first_of(".,");
  std::string_view whole = text.substr(0, mark);
  std::string_view frac = mark == std::string_view::npos ? std::string_view{} : text.substr(mark + 1);
  if (whole.empty() && frac.empty()) return std::nullopt;
  if (!whole.empty() && !all_digits(whole)) return std::nullopt;
  if (mark != std::string_view::npos && !all_digits(frac)) return std::nullopt;
  if (whole.size() > 6) return std::nullopt;
  std::int64_t v = 0;
  for (char c : whole) v = v * 10 + (c - '0');
  for (int i = 0; i < decimals; ++i)
    v = v * 10 + (static_cast<std::size_t>(i) < frac.size() ? frac[static_cast<std::size_t>(i)] - '0' : 0);
  for (std::size_t i = static_cast<std::size_t>(decimals); i < frac.size(); ++i)
    if (frac[i] != '0') return std::nullopt;
  return v;
}

// The tone index of a text in Hz ("67.0", "67", "67,0"); "-" or nothing is
// no tone. Tones 5 and 7 are taken as the editor shows them (79.9, 85.5 Hz)
// and as the converter prints them (79.7, 85.4 Hz).
std::optional<int> tone_index(std::string_view text) {
  if (text.empty() || text == "-") return 0;
  const auto tenths = decimal_value(text, 1);
  if (!tenths) return std::nullopt;
  for (int k = 1; k <= kCtcssToneCount; ++k)
    if (editor_ctcss_tenths_hz(k) == *tenths || ctcss_tenths_hz(k) == *tenths) return k;
  return std::nullopt;
}

std::string mhz_text(std::int32_t frequency, const ChannelPlanStyle& style) {
  if (frequency == 0) return "";
  std::string t = format_mhz(frequency);
  if (style.decimal_comma) t[t.find('.')] = ',';
  return t;
}

std::string tone_text(int index, const ChannelPlanStyle& style) {
  const int t = editor_ctcss_tenths_hz(index);
  if (t == 0) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%c%d", t / 10, style.decimal_comma ? ',' : '.', t % 10);
  return buf;
}

// Where each of the five columns stands in the rows; refusals of the header.
struct Layout {
  std::array<std::optional<std::size_t>, column_count> at;
};

std::string where(std::size_t line, std::size_t index, Column c) {
  return csv_place(line, index + 1) + " (" + std::string(kHeaders[c]) + ")";
}

Outcome refusal(std::string place, std::string why) {
  Outcome o = failure(Reason::bad_value);
  o.where = std::move(place);
  o.detail = std::move(why);
  return o;
}

Layout read_header(const CsvRecord& header, std::vector<Outcome>& refused) {
  Layout layout;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const auto c = column_of(header.fields[i]);
    if (!c) continue;  // a column of the user's own, such as notes
    if (layout.at[*c]) {
      refused.push_back(refusal(csv_place(header.line, i + 1), "a second column " + std::string(kHeaders[*c])));
      continue;
    }
    layout.at[*c] = i;
  }
  for (Column c : {number, tx, rx})
    if (!layout.at[c])
      refused.push_back(refusal("line " + std::to_string(header.line),
                                "the header has no column " + std::string(kHeaders[c]) +
                                    " (the header row names number, TX MHz, RX MHz, TSQ encoder, TSQ decoder)"));
  return layout;
}

std::string band_limits_text(const BandEntry& limits) {
  return format_mhz(limits.lower_limit) + ".." + format_mhz(limits.upper_limit) + " MHz";
}

class RowReader {
 public:
  RowReader(const WorkingData& data, const Layout& layout, std::vector<Outcome>& refused)
      : data_(data), layout_(layout), refused_(refused), limits_(widest_band_limits(data.options.band)) {}

  // One row into `entry` of `table` (the rows before it filled in already).
  void read(const CsvRecord& row, ChannelTable& table, int entry) {
    row_ = &row;
    ChannelEntry& e = table[static_cast<std::size_t>(entry)];
    const std::size_t before = refused_.size();
    read_number(table, entry, e);
    e.tx_frequency = read_frequency(tx).value_or(0);
    if (cell(rx).empty()) e.rx_frequency = e.tx_frequency;
    else e.rx_frequency = read_frequency(rx).value_or(0);
    e.tx_tone = static_cast<std::int16_t>(read_tone(tx_tone));
    e.rx_tone = static_cast<std::int16_t>(read_tone(rx_tone));
    if (refused_.size() == before) check_storable(e);
  }

 private:
  std::string_view cell(Column c) const {
    const auto at = layout_.at[c];
    if (!at || *at >= row_->fields.size()) return {};
    return trimmed(row_->fields[*at]);
  }
  void refuse(Column c, const std::string& why) {
    const std::size_t index = layout_.at[c].value_or(0);
    const std::size_t line = index < row_->field_lines.size() ? row_->field_lines[index] : row_->line;
    refused_.push_back(refusal(where(line, index, c), why));
  }

  void read_number(const ChannelTable& table, int entry, ChannelEntry& e) {
    const std::string_view text = cell(number);
    if (!all_digits(text) || text.size() > 4) {
      refuse(number, text.empty() ? "no channel number" : "\"" + std::string(text) + "\" is no channel number 0..99");
      return;
    }
    const int n = std::stoi(std::string(text));
    switch (check_channel_number(table, entry, n)) {
      case ChannelCheck::number_taken: refuse(number, "channel " + std::to_string(n) + " is in the plan twice"); return;
      case ChannelCheck::accepted: e.number = static_cast<std::int16_t>(n); return;
      default: refuse(number, "channel number " + std::to_string(n) + " lies outside 0..99");
    }
  }

  std::optional<std::int32_t> read_frequency(Column c) {
    const std::string_view text = cell(c);
    if (text.empty()) {
      refuse(c, "no frequency");
      return std::nullopt;
    }
    const auto f = decimal_value(text, 5);
    if (!f) {
      refuse(c, "\"" + std::string(text) + "\" is no frequency in MHz such as 146.01250 or 146,01250");
      return std::nullopt;
    }
    switch (check_channel_frequency(*f, limits_)) {
      case ChannelCheck::accepted: return static_cast<std::int32_t>(*f);
      case ChannelCheck::off_grid:
        refuse(c, format_mhz(static_cast<std::int32_t>(*f)) + " MHz is not on the 12.5 kHz or 10 kHz grid");
        return std::nullopt;
      default:
        refuse(c, std::string(text) + " MHz lies outside the band limits " + band_limits_text(limits_));
        return std::nullopt;
    }
  }

  int read_tone(Column c) {
    const std::string_view text = cell(c);
    const auto k = tone_index(text);
    if (!k) {
      refuse(c, "\"" + std::string(text) + "\" is no CTCSS tone (67.0 to 250.3 Hz, or - for none)");
      return 0;
    }
    return *k;
  }

  void check_storable(const ChannelEntry& e) {
    std::array<std::uint8_t, 10> block{};
    switch (encode_channel_block(e, data_.options.band, block)) {
      case StoreError::none: return;
      case StoreError::n_too_large:
        refuse(rx, format_mhz(e.rx_frequency) + " MHz cannot be stored (its N divider would be larger than 1020)");
        return;
      case StoreError::no_divider:
        refuse(rx, format_mhz(e.rx_frequency) + " MHz cannot be stored (no reference divider comes within 900 Hz of it)");
        return;
    }
  }

  const WorkingData& data_;
  const Layout& layout_;
  std::vector<Outcome>& refused_;
  BandEntry limits_;
  const CsvRecord* row_ = nullptr;
};

bool blank_row(const CsvRecord& row) {
  for (const auto& f : row.fields)
    if (!trimmed(f).empty()) return false;
  return true;
}

// The power a channel of this number had before the plan.
std::int16_t power_before(const ChannelTable& table, std::int16_t number) {
  for (const ChannelEntry& e : table)
    if (e.number == number && number != kEmptyChannel) return e.tx_power;
  return 1;
}

}  // namespace

std::string channel_plan_csv(const WorkingData& data, ChannelPlanStyle style) {
  const std::vector<std::string> header(kHeaders.begin(), kHeaders.end());
  std::string out = csv_line(header, style.separator);
  for (const ChannelEntry& e : data.channels) {
    if (e.number == kEmptyChannel) continue;
    const std::vector<std::string> row = {std::to_string(e.number), mhz_text(e.tx_frequency, style),
                                          mhz_text(e.rx_frequency, style), tone_text(e.tx_tone, style),
                                          tone_text(e.rx_tone, style)};
    out += csv_line(row, style.separator);
  }
  return out;
}

PlanRead read_channel_plan(std::string_view csv_text, WorkingData& data) {
  PlanRead result;
  CsvTable csv;
  if (Outcome o = read_csv(csv_text, csv); !o.ok()) {
    result.refused.push_back(o);
    return result;
  }
  std::size_t first = 0;
  while (first < csv.records.size() && blank_row(csv.records[first])) ++first;
  if (first == csv.records.size()) {
    result.refused.push_back(refusal("line 1", "no header row (number, TX MHz, RX MHz, TSQ encoder, TSQ decoder)"));
    return result;
  }
  const Layout layout = read_header(csv.records[first], result.refused);
  if (!result.ok()) return result;

  ChannelTable table{};
  RowReader reader(data, layout, result.refused);
  int entries = 0;
  for (std::size_t r = first + 1; r < csv.records.size(); ++r) {
    const CsvRecord& row = csv.records[r];
    if (blank_row(row)) continue;
    if (entries == kChannelCount) {
      result.refused.push_back(refusal("line " + std::to_string(row.line),
                                       "more than " + std::to_string(kChannelCount) + " channels"));
      break;
    }
    reader.read(row, table, entries);
    table[static_cast<std::size_t>(entries)].tx_power = power_before(data.channels, table[static_cast<std::size_t>(entries)].number);
    ++entries;
  }
  if (result.ok()) data.channels = table;
  return result;
}

}  // namespace vsk
