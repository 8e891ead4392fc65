#include "formats/parameter_rows.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>

#include "formats/param_json.h"
#include "image/channel_block.h"
#include "image/device_option_table.h"
#include "model/cp437.h"
#include "model/working_data.h"

namespace vsk {
namespace {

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
  return editor_ctcss_text(index);
}

ParameterSection identification_rows(const WorkingData& d) {
  const Identification& id = d.identification;
  return {cp437("Identificatie-gegevens"),
          {{"identification.software_version", "Softwareversie", std::to_string(id.software_version)},
           {"identification.checksum", "Checksum", hex4(id.checksum)},
           {"identification.prom_number", "Promnr", std::to_string(id.prom_number)},
           {"identification.prom_date", "Datum", date_for_display(id.prom_date)}}};
}

// One device option as the screens show it.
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

ParameterSection option_rows(const WorkingData& d) {
  ParameterSection s{cp437("Gerätespezifische Optionen"), {}};
  for (const auto& f : kDeviceOptionFields) s.rows.push_back({std::string(f.key), cp437(f.label), option_value(f, d)});
  return s;
}

ParameterSection admin_rows(const WorkingData& d) {
  const AdminData& a = d.admin;
  ParameterSection s{"Administratieve Data", {}, true};
  auto row = [&s](const char* key, const char* label, std::string value, bool continued = false) {
    s.rows.push_back({key, label, std::move(value), continued});
  };
  row("admin.customer", "Klant", trim(a.customer));
  row("admin.client", "Opdrachtgever", trim(a.client));
  row("admin.device_count", "Aantal apparaten", std::to_string(a.device_count));
  row("admin.material", "Materiaal", trim(a.material));
  row("admin.receiver_option", "Hardware-Opties",
      choice(a.receiver_option, {"ToonontvangerZVEI", "ToonontvangerCCIR", "Geen toonontv."}));
  row("admin.option_print", "Hardware-Opties",
      choice(a.option_print, {"zonder optie print", "Subaudio-G/O", "Subaudio-G/O met Nood", "Nood zonder Subaud.-G/O",
                              "Nood zonder Subaud.-G", "Subaudio-G met Nood", "Subaudio-Gever"}),
      true);
  row("admin.according_to", "Nach", trim(a.according_to));
  row("admin.admin_date", "Datum", date_for_display(a.admin_date));
  row("admin.made_by", "Gemaakt door", trim(a.made_by));
  for (std::size_t i = 0; i < a.remarks.size(); ++i) {
    const std::string key = "admin.remarks[" + std::to_string(i) + "]";
    const std::string label = "Opmerkingen" + (i == 0 ? std::string() : " " + std::to_string(i + 1));
    s.rows.push_back({key, label, trim_right(a.remarks[i]), i != 0});
  }
  return s;
}

}  // namespace

std::vector<ParameterSection> parameter_sections(const WorkingData& data) {
  return {identification_rows(data), option_rows(data), admin_rows(data)};
}

std::string channel_section_title() { return cp437("Kanäle"); }

std::array<std::string, 5> channel_values(const ChannelEntry& e) {
  return {format_mhz(e.tx_frequency), format_mhz(e.rx_frequency), tone_text(e.tx_tone), tone_text(e.rx_tone),
          std::to_string(e.tx_power)};
}

}  // namespace vsk
