#include "formats/parameter_sheet.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>

#include "formats/param_json.h"
#include "image/channel_block.h"
#include "image/device_option_table.h"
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

std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Leading blanks of a remark line are layout; only trailing ones are padding.
std::string trim_right(std::string_view s) { return std::string(s.substr(0, s.find_last_not_of(' ') + 1)); }

// A choice shown by its text; a value without one as "? (raw)".
std::string choice(int value, std::span<const std::string_view> texts) {
  if (value >= 0 && static_cast<std::size_t>(value) < texts.size()) return trim(texts[static_cast<std::size_t>(value)]);
  return "? (" + std::to_string(value) + ")";
}

std::string choice(int value, std::initializer_list<std::string_view> texts) {
  return choice(value, std::span<const std::string_view>(texts.begin(), texts.size()));
}

std::string with_unit(int value, std::string_view unit) { return std::to_string(value) + " " + std::string(unit); }

std::string hex4(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", value & 0xFFFFu);
  return buf;
}

std::string tone_text(int index) {
  if (index == 0) return "-";
  if (index < 0 || index > kCtcssToneCount) return "? (" + std::to_string(index) + ")";
  int tenths = ctcss_tenths_hz(index);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d (%3d.%d Hz)", index, tenths / 10, tenths % 10);
  return buf;
}

void identification_rows(const WorkingData& d, Sheet& s) {
  const Identification& id = d.identification;
  s.heading(cp437("Identificatie-gegevens"));
  s.row("Softwareversie", std::to_string(id.software_version));
  s.row("Checksum", hex4(id.checksum));
  s.row("Promnr", std::to_string(id.prom_number));
  s.row("Datum", date_for_display(id.prom_date));
}

// One device option as the sheet shows it.
std::string option_value(const DeviceOptionField& f, const WorkingData& d) {
  if (f.number) {
    const int value = d.options.*f.number;
    if (!f.choices.empty()) return choice(value, f.choices);
    return f.unit.empty() ? std::to_string(value) : with_unit(value, f.unit);
  }
  if (f.digits) return d.options.*f.digits;
  if (f.codec == Codec::group_call_tone) return d.group_call_tone;
  std::string tones;
  static constexpr char kNames[] = "HIJKL";
  for (std::size_t i = 0; i < d.special_tones.size(); ++i)
    tones += (i ? "  " : "") + std::string(1, kNames[i]) + " " + with_unit(d.special_tones[i], f.unit);
  return tones;
}

void option_rows(const WorkingData& d, Sheet& s) {
  s.heading(cp437("Gerätespezifische Optionen"));
  for (const auto& f : kDeviceOptionFields) s.row(cp437(f.label), option_value(f, d));
}

void channel_rows(const WorkingData& d, Sheet& s) {
  s.heading(cp437("Kanäle"));
  s.line("  Kanal  TX-Frequenz  RX-Frequenz  TSQ-Geber      TSQ-Auswerter  Leistung");
  for (const ChannelEntry& e : d.channels) {
    if (e.number == kEmptyChannel) continue;
    char line[160];
    std::snprintf(line, sizeof line, "  %5d  %11s  %11s  %-13s  %-13s  %d", e.number,
                  format_mhz(e.tx_frequency).c_str(), format_mhz(e.rx_frequency).c_str(), tone_text(e.tx_tone).c_str(),
                  tone_text(e.rx_tone).c_str(), e.tx_power);
    s.line(line);
  }
}

void admin_rows(const WorkingData& d, Sheet& s) {
  const AdminData& a = d.admin;
  s.heading("Administratieve Data");
  s.row("Klant", trim(a.customer));
  s.row("Opdrachtgever", trim(a.client));
  s.row("Aantal apparaten", std::to_string(a.device_count));
  s.row("Materiaal", trim(a.material));
  s.row("Hardware-Opties", choice(a.receiver_option, {"ToonontvangerZVEI", "ToonontvangerCCIR", "Geen toonontv."}));
  s.row("", choice(a.option_print, {"zonder optie print", "Subaudio-G/O", "Subaudio-G/O met Nood",
                                    "Nood zonder Subaud.-G/O", "Nood zonder Subaud.-G", "Subaudio-G met Nood",
                                    "Subaudio-Gever"}));
  s.row("Nach", trim(a.according_to));
  s.row("Datum", date_for_display(a.admin_date));
  s.row("Gemaakt door", trim(a.made_by));
  // Remarks up to the last line that holds text, keeping blank lines between.
  std::size_t last = 0;
  for (std::size_t i = 0; i < a.remarks.size(); ++i)
    if (!trim(a.remarks[i]).empty()) last = i + 1;
  for (std::size_t i = 0; i < std::max<std::size_t>(last, 1); ++i)
    s.row(i == 0 ? "Opmerkingen" : "", i < last ? trim_right(a.remarks[i]) : "");
}

}  // namespace

std::string parameter_sheet(const WorkingData& data) {
  Sheet sheet;
  identification_rows(data, sheet);
  option_rows(data, sheet);
  channel_rows(data, sheet);
  admin_rows(data, sheet);
  return sheet.text;
}

}  // namespace vsk
