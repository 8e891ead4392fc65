#include "formats/parameter_sheet.h"

#include <algorithm>
#include <cstdio>

#include "formats/parameter_rows.h"
#include "model/cp437.h"
#include "model/working_data.h"

namespace vsk {
namespace {

// Lines are built in code page 437, like every text of the system (so that
// widths count characters), and turned into UTF-8 line by line.
struct Sheet {
  std::string text;  // UTF-8
  void line(std::string_view cp437_line) { text += cp437_to_utf8(cp437_line) + "\n"; }
  void heading(std::string_view title) {
    if (!text.empty()) text += "\n";
    line(title);
  }
  void row(std::string_view label, std::string_view value) {
    std::string l = "  " + std::string(label);
    if (l.size() < 24) l.resize(24, ' ');
    else l += ' ';
    line(l + std::string(value));
  }
};

bool is_remark(const ParameterRow& r) { return r.key.starts_with("admin.remarks["); }

void section_rows(const ParameterSection& section, Sheet& s) {
  s.heading(section.title);
  // Remarks up to the last line that holds text, keeping blank lines between.
  std::size_t last = 0;
  for (std::size_t i = 0; i < section.rows.size(); ++i)
    if (!is_remark(section.rows[i]) || !section.rows[i].value.empty()) last = i + 1;
  for (std::size_t i = 0; i < section.rows.size(); ++i) {
    const ParameterRow& r = section.rows[i];
    if (is_remark(r) && r.continued && i >= last) continue;
    s.row(r.continued ? "" : r.label, r.value);
  }
}

void channel_rows(const WorkingData& d, Sheet& s) {
  s.heading(channel_section_title());
  s.line("  Kanal  TX-Frequenz  RX-Frequenz  TSQ-Geber      TSQ-Auswerter  Leistung");
  for (const ChannelEntry& e : d.channels) {
    if (e.number == kEmptyChannel) continue;
    const auto v = channel_values(e);
    char line[160];
    std::snprintf(line, sizeof line, "  %5d  %11s  %11s  %-13s  %-13s  %s", e.number, v[0].c_str(), v[1].c_str(),
                  v[2].c_str(), v[3].c_str(), v[4].c_str());
    s.line(line);
  }
}

}  // namespace

std::string parameter_sheet(const WorkingData& data) {
  Sheet sheet;
  const auto sections = parameter_sections(data);
  section_rows(sections[0], sheet);
  section_rows(sections[1], sheet);
  channel_rows(data, sheet);
  section_rows(sections[2], sheet);
  return sheet.text;
}

}  // namespace vsk
