#include "formats/log_rows.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "formats/csv.h"
#include "platform/log_dates.h"
#include "platform/workshop_log_sql.h"

namespace vsk {
namespace {

using Json = nlohmann::ordered_json;

std::string hex(std::int64_t value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

std::string or_dash(const std::string& text) { return text.empty() ? "-" : text; }

std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts)
    if (!p.empty()) out += (out.empty() ? "" : " ") + p;
  return out;
}

// What went wrong and where it stopped.
std::string why(const LogEntry& e) {
  std::string text = e.reason;
  if (e.address && e.result != LogResult::ok && text.find("0x") == std::string::npos)
    text += (text.empty() ? "" : ", ") + std::string("at address 0x") + hex(*e.address, 3);
  return text;
}

// The table's columns: a heading and the cell of a row.
struct TableColumn {
  const char* heading;
  std::string (*cell)(const LogEntry&);
};

const TableColumn kTable[] = {
    {"TIME", [](const LogEntry& e) { return local_time_text(e.time_utc); }},
    {"OPERATION", [](const LogEntry& e) { return std::string(log_operation_name(e.operation)); }},
    {"RESULT", [](const LogEntry& e) { return std::string(log_result_name(e.result)); }},
    {"PROM", [](const LogEntry& e) { return e.prom_number ? std::to_string(*e.prom_number) : "-"; }},
    {"CHECKSUM", [](const LogEntry& e) { return e.checksum ? hex(*e.checksum, 4) : "-"; }},
    {"RADIO", [](const LogEntry& e) { return or_dash(e.radio); }},
    {"CUSTOMER", [](const LogEntry& e) { return or_dash(e.customer); }},
    {"FILE", [](const LogEntry& e) { return or_dash(e.source_file); }},
    {"PROGRAMMER", [](const LogEntry& e) { return or_dash(joined({e.programmer, e.port, e.eprom_type})); }},
    {"BY", [](const LogEntry& e) { return e.user_name + "@" + e.host + " (" + e.program + ")"; }},
    {"WHY", [](const LogEntry& e) { return why(e); }},
};

// Characters on the screen, not bytes: UTF-8 continuation bytes take no cell.
std::size_t cells(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Control characters of a text (a file name may hold any) would act on the
// terminal; they are shown as '?'.
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

std::string log_rows_json(const std::vector<LogEntry>& rows) {
  Json out = Json::array();
  const auto names = log_sql::column_names();
  for (const LogEntry& row : rows) {
    Json object = Json::object();
    object["id"] = row.id;
    const log_sql::Values values = log_sql::row_values(row);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string key(names[i]);
      if (!values[i]) object[key] = nullptr;
      else if (log_sql::column_is_number(i)) object[key] = std::stoll(*values[i]);
      else object[key] = *values[i];
    }
    out.push_back(std::move(object));
  }
  // Texts that are not UTF-8 (a file name) are shown with replacement characters.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string log_rows_csv(const std::vector<LogEntry>& rows) {
  std::vector<std::string> fields{"id"};
  for (std::string_view name : log_sql::column_names()) fields.emplace_back(name);
  std::string out = csv_line(fields, ',');
  for (const LogEntry& row : rows) {
    fields = {std::to_string(row.id)};
    for (const auto& v : log_sql::row_values(row)) fields.push_back(v.value_or(""));
    out += csv_line(fields, ',');
  }
  return out;
}

std::string log_rows_table(const std::vector<LogEntry>& rows) {
  constexpr std::size_t kColumns = std::size(kTable);
  std::vector<std::array<std::string, kColumns>> lines(rows.size() + 1);
  std::array<std::size_t, kColumns> width{};
  for (std::size_t c = 0; c < kColumns; ++c) lines[0][c] = kTable[c].heading;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < kColumns; ++c) lines[r + 1][c] = printable(kTable[c].cell(rows[r]));
  for (const auto& line : lines)
    for (std::size_t c = 0; c < kColumns; ++c) width[c] = std::max(width[c], cells(line[c]));
  std::string out;
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t c = 0; c < kColumns; ++c) {
      text += line[c];
      if (c + 1 < kColumns) text += std::string(width[c] - cells(line[c]) + 2, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  return out;
}

}  // namespace vsk
