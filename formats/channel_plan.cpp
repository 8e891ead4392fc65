#include "formats/channel_plan.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "formats/chirp_plan.h"
#include "formats/csv.h"
#include "formats/param_json.h"
#include "formats/plan_cells.h"
#include "image/channel_block.h"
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

// The tone index of a text in Hz ("67.0", "67", "67,0"); "-" or nothing is
// no tone.
std::optional<int> tone_index(std::string_view text) {
  if (text.empty() || text == "-") return 0;
  return ctcss_index_near(text);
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

// Where each of the five columns stands in the rows.
struct Layout {
  std::array<PlanColumn, column_count> columns;
  std::vector<std::string> unread;  // the header's other columns
};

Layout read_header(const CsvRecord& header, std::vector<Outcome>& refused) {
  Layout layout;
  for (std::size_t c = 0; c < column_count; ++c) layout.columns[c].name = kHeaders[c];
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const auto c = column_of(header.fields[i]);
    if (!c) {
      // A column of the user's own, such as notes.
      if (!trimmed(header.fields[i]).empty()) layout.unread.emplace_back(trimmed(header.fields[i]));
      continue;
    }
    if (layout.columns[*c].at) {
      refused.push_back(plan_refusal(csv_place(header.line, i + 1), "a second column " + std::string(kHeaders[*c])));
      continue;
    }
    layout.columns[*c].at = i;
  }
  for (Column c : {number, tx, rx})
    if (!layout.columns[c].at)
      refused.push_back(plan_refusal("line " + std::to_string(header.line),
                                     "the header has no column " + std::string(kHeaders[c]) +
                                         " (the header row names number, TX MHz, RX MHz, TSQ encoder, TSQ decoder)"));
  return layout;
}

class RowReader {
 public:
  RowReader(const WorkingData& data, const Layout& layout, std::vector<Outcome>& refused)
      : cells_(data, refused), layout_(layout) {}

  // One row into `entry` of `table` (the rows before it filled in already).
  void read(const CsvRecord& row, ChannelTable& table, int entry) {
    cells_.start(row);
    ChannelEntry& e = table[static_cast<std::size_t>(entry)];
    const std::size_t before = cells_.refusals();
    e.number = cells_.number(column(number), table, entry).value_or(kEmptyChannel);
    e.tx_frequency = cells_.frequency(column(tx), kExample).value_or(0);
    if (cells_.cell(column(rx)).empty()) e.rx_frequency = e.tx_frequency;
    else e.rx_frequency = cells_.frequency(column(rx), kExample).value_or(0);
    e.tx_tone = static_cast<std::int16_t>(read_tone(tx_tone));
    e.rx_tone = static_cast<std::int16_t>(read_tone(rx_tone));
    e.tx_power = power_before(cells_.data().channels, e.number);
    if (cells_.refusals() == before) cells_.check_storable(column(rx), e);
  }

 private:
  static constexpr std::string_view kExample = "146.01250 or 146,01250";

  const PlanColumn& column(Column c) const { return layout_.columns[c]; }

  int read_tone(Column c) {
    const std::string_view text = cells_.cell(column(c));
    const auto k = tone_index(text);
    if (!k) {
      cells_.refuse(column(c), "\"" + std::string(text) + "\" is no CTCSS tone (67.0 to 250.3 Hz, or - for none)");
      return 0;
    }
    return *k;
  }

  PlanRowReader cells_;
  const Layout& layout_;
};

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
    result.refused.push_back(
        plan_refusal("line 1", "no header row (number, TX MHz, RX MHz, TSQ encoder, TSQ decoder)"));
    return result;
  }
  if (is_chirp_header(csv.records[first])) {
    read_chirp_plan(csv, first, data, result);
    return result;
  }
  const Layout layout = read_header(csv.records[first], result.refused);
  if (!result.ok()) return result;
  result.notice = unread_columns_notice(layout.unread);
  RowReader reader(data, layout, result.refused);
  read_plan_rows(csv, first, data, result.refused,
                 [&](const CsvRecord& row, ChannelTable& table, int entry) { reader.read(row, table, entry); });
  return result;
}

}  // namespace vsk
