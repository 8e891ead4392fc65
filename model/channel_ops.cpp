#include "model/channel_ops.h"

#include <algorithm>
#include <string>

#include "model/cp437.h"
#include "model/feedback.h"
#include "model/internal_error.h"
#include "model/working_data.h"

namespace vsk {
namespace {

void check_table(const WorkingData& data, const ChannelEntry* table, const char* routine) {
  if (table != data.channels.data()) throw InternalError("Illegal pointer to start of channel block", routine);
}

}  // namespace

void clear_channel(ChannelEntry& entry) { entry = ChannelEntry{}; }

MakeChannel make_channel(WorkingData& data, const ChannelEntry* table, std::int16_t number) {
  check_table(data, table, "make_channel");
  auto& channels = data.channels;
  if (std::any_of(channels.begin(), channels.end(), [&](const ChannelEntry& e) { return e.number == number; }))
    return MakeChannel::exists;
  auto free = std::find_if(channels.begin(), channels.end(),
                           [](const ChannelEntry& e) { return e.number == kEmptyChannel; });
  if (free == channels.end()) return MakeChannel::table_full;
  const std::int32_t f = current_band(data.bands).default_frequency;
  clear_channel(*free);
  free->number = number;
  free->tx_frequency = f;
  free->rx_frequency = f;
  return MakeChannel::created;
}

void switch_to_band(BandTables& bands, std::int16_t band, std::int32_t extension, Feedback& feedback) {
  if (band > kBandCount || band < 1) throw InternalError("Illegal band no. selected", "switch_to_band");
  BandEntry& entry = bands.working[static_cast<std::size_t>(band - 1)];
  if (entry.default_frequency == 0)
    throw InternalError("No table for band " + std::to_string(band) + " available", "switch_to_band");
  bands.current = band;
  // Always from the standard table, so extensions never add up.
  const BandEntry& standard = bands.standard[static_cast<std::size_t>(band - 1)];
  entry.lower_limit = standard.lower_limit - extension;
  entry.upper_limit = standard.upper_limit + extension;
  feedback.band_limits_changed(entry.lower_limit, entry.upper_limit);
}

void sort_and_pack(WorkingData& data, const ChannelEntry* table, Feedback& feedback) {
  check_table(data, table, "sort_and_pack");
  feedback.message(cp437("Kanäle werden sortiert und gepackt - Bitte kurz um Geduld..."));
  for (ChannelEntry& e : data.channels)
    if (e.number == kEmptyChannel || e.tx_frequency == 0 || e.rx_frequency == 0) clear_channel(e);
  std::sort(data.channels.begin(), data.channels.end(),
            [](const ChannelEntry& a, const ChannelEntry& b) { return a.number < b.number; });
  feedback.message("");
}

std::int32_t grid_divisor(std::int32_t frequency) {
  if (frequency % 1250 == 0) return 1250;
  if (frequency % 1000 == 0) return 1000;
  return 0;
}

}  // namespace vsk
