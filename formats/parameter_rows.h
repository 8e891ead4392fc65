#pragma once
// A parameter set as rows of labelled values, as the screens show them:
// frequencies in MHz, tone codes as typed, dates as shown, choices by their
// texts. The readable sheet prints them and the comparison of two sets
// compares them. Labels and values are code page 437 texts.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/channel_table.h"

namespace vsk {

struct WorkingData;

struct ParameterRow {
  std::string key;    // the JSON key path: "id_code", "identification.prom_number", "admin.remarks[2]"
  std::string label;  // "Kenngeber"; "Opmerkingen 3" for a further remark line
  std::string value;
  bool continued = false;  // a further line of the row before: the sheet shows no label
};

struct ParameterSection {
  std::string title;
  std::vector<ParameterRow> rows;
  bool job_data = false;  // the administrative data, which no EPROM holds
};

// Identification, device options and job data (the channels apart).
std::vector<ParameterSection> parameter_sections(const WorkingData& data);

// The title of the channel section, and its columns after the channel number.
std::string channel_section_title();
struct ChannelColumn {
  std::string_view key;    // of the channel entry: "tx_frequency"
  std::string_view label;  // "TX-Frequenz"
};
inline constexpr std::array<ChannelColumn, 5> kChannelColumns = {{
    {"tx_frequency", "TX-Frequenz"},
    {"rx_frequency", "RX-Frequenz"},
    {"tx_tone", "TSQ-Geber"},
    {"rx_tone", "TSQ-Auswerter"},
    {"tx_power", "Leistung"},
}};
// The values of a channel entry in the order of kChannelColumns.
std::array<std::string, 5> channel_values(const ChannelEntry& entry);

}  // namespace vsk
