#include "formats/plan_cells.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "image/channel_block.h"
#include "model/channel_check.h"
#include "model/working_data.h"

namespace vsk {
namespace {

// MHz with five decimals, in 64 bits: a cell may hold more than a frequency.
std::string mhz_text(std::int64_t frequency) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld.%05lld", frequency < 0 ? "-" : "", std::llabs(frequency) / 100000,
                std::llabs(frequency) % 100000);
  return buf;
}

std::string band_limits_text(const BandEntry& limits) {
  return mhz_text(limits.lower_limit) + ".." + mhz_text(limits.upper_limit) + " MHz";
}

}  // namespace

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

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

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

std::optional<int> ctcss_index_near(std::string_view hz) {
  // In thousandths of Hz, so that 79.75 is measured, not refused.
  const auto milli = decimal_value(hz, 3);
  if (!milli) return std::nullopt;
  for (int k = 1; k <= kCtcssToneCount; ++k)
    for (int tenths : {ctcss_tenths_hz(k), editor_ctcss_tenths_hz(k)})
      if (std::llabs(*milli - std::int64_t{tenths} * 100) <= 100) return k;
  return std::nullopt;
}

bool blank_row(const CsvRecord& row) {
  for (const auto& f : row.fields)
    if (!trimmed(f).empty()) return false;
  return true;
}

std::int16_t power_before(const ChannelTable& table, std::int16_t number) {
  for (const ChannelEntry& e : table)
    if (e.number == number && number != kEmptyChannel) return e.tx_power;
  return 1;
}

Outcome plan_refusal(std::string where, std::string why) {
  Outcome o = failure(Reason::bad_value);
  o.where = std::move(where);
  o.detail = std::move(why);
  return o;
}

std::string unread_columns_notice(const std::vector<std::string>& columns) {
  if (columns.empty()) return "";
  std::string names;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) names += i + 1 == columns.size() ? " and " : ", ";
    names += columns[i];
  }
  return (columns.size() == 1 ? "the column " + names + " is" : "the columns " + names + " are") + " not read";
}

PlanRowReader::PlanRowReader(const WorkingData& data, std::vector<Outcome>& refused)
    : data_(data), refused_(refused), limits_(widest_band_limits(data.options.band)) {}

std::string_view PlanRowReader::cell(const PlanColumn& c) const {
  if (!c.at || *c.at >= row_->fields.size()) return {};
  return trimmed(row_->fields[*c.at]);
}

void PlanRowReader::refuse(const PlanColumn& c, const std::string& why) {
  const std::size_t index = c.at.value_or(0);
  const std::size_t line = index < row_->field_lines.size() ? row_->field_lines[index] : row_->line;
  refused_.push_back(plan_refusal(csv_place(line, index + 1) + " (" + std::string(c.name) + ")", why));
}

std::optional<std::int16_t> PlanRowReader::number(const PlanColumn& c, const ChannelTable& table, int entry) {
  const std::string_view text = cell(c);
  if (!all_digits(text) || text.size() > 4) {
    refuse(c, text.empty() ? "no channel number" : "\"" + std::string(text) + "\" is no channel number 0..99");
    return std::nullopt;
  }
  const int n = std::stoi(std::string(text));
  switch (check_channel_number(table, entry, n)) {
    case ChannelCheck::accepted: return static_cast<std::int16_t>(n);
    case ChannelCheck::number_taken: refuse(c, "channel " + std::to_string(n) + " is in the plan twice"); break;
    default: refuse(c, "channel number " + std::to_string(n) + " lies outside 0..99");
  }
  return std::nullopt;
}

std::optional<std::int32_t> PlanRowReader::frequency(const PlanColumn& c, std::string_view example) {
  const std::string_view text = cell(c);
  if (text.empty()) {
    refuse(c, "no frequency");
    return std::nullopt;
  }
  const auto f = decimal_value(text, 5);
  if (!f) {
    refuse(c, "\"" + std::string(text) + "\" is no frequency in MHz such as " + std::string(example));
    return std::nullopt;
  }
  return check_frequency(c, *f, "");
}

std::optional<std::int32_t> PlanRowReader::check_frequency(const PlanColumn& c, std::int64_t frequency,
                                                           const std::string& shown) {
  switch (check_channel_frequency(frequency, limits_)) {
    case ChannelCheck::accepted: return static_cast<std::int32_t>(frequency);
    case ChannelCheck::off_grid:
      refuse(c, shown + mhz_text(frequency) + " MHz is not on the 12.5 kHz or 10 kHz grid");
      break;
    default: refuse(c, shown + mhz_text(frequency) + " MHz lies outside the band limits " + band_limits_text(limits_));
  }
  return std::nullopt;
}

void PlanRowReader::check_storable(const PlanColumn& c, const ChannelEntry& e) {
  std::array<std::uint8_t, 10> block{};
  switch (encode_channel_block(e, data_.options.band, block)) {
    case StoreError::none: return;
    case StoreError::n_too_large:
      refuse(c, mhz_text(e.rx_frequency) + " MHz cannot be stored (its N divider would be larger than 1020)");
      return;
    case StoreError::no_divider:
      refuse(c, mhz_text(e.rx_frequency) + " MHz cannot be stored (no reference divider comes within 900 Hz of it)");
      return;
  }
}

void read_plan_rows(const CsvTable& csv, std::size_t header, WorkingData& data, std::vector<Outcome>& refused,
                    const ReadPlanRow& read_row) {
  ChannelTable table{};
  int entries = 0;
  for (std::size_t r = header + 1; r < csv.records.size(); ++r) {
    const CsvRecord& row = csv.records[r];
    if (blank_row(row)) continue;
    if (entries == kChannelCount) {
      refused.push_back(
          plan_refusal("line " + std::to_string(row.line), "more than " + std::to_string(kChannelCount) + " channels"));
      break;
    }
    read_row(row, table, entries);
    ++entries;
  }
  if (refused.empty()) data.channels = table;
}

}  // namespace vsk
