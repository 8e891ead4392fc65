#pragma once
// Operations on the channel table: clear, create, pack, band switch, grid test.
#include <cstdint>

#include "model/band_table.h"
#include "model/channel_table.h"

namespace vsk {

struct WorkingData;
struct Feedback;

// The cleared state: number 1000, frequencies 0, tones 0, tx_power 1.
void clear_channel(ChannelEntry& entry);

// What make_channel did; nothing changed unless `created`.
enum class MakeChannel : std::int16_t { created = 1, exists = 0, table_full = -1 };

// Creates channel `number` in the first empty entry, with both frequencies at
// the current band's default. `table` must be the start of data.channels,
// else InternalError.
[[nodiscard]] MakeChannel make_channel(WorkingData& data, const ChannelEntry* table, std::int16_t number);

// Makes band number `band` (1..5) current with limits widened by `extension`
// (10 Hz units) from the standard table, then tells the band prompt routine.
// InternalError for a band outside 1..5 or without a table.
void switch_to_band(BandTables& bands, std::int16_t band, std::int32_t extension, Feedback& feedback);

// Clears entries without a number or with a missing frequency and sorts by
// number, cleared entries last; shows its message box meanwhile. `table` must
// be the start of data.channels, else InternalError.
void sort_and_pack(WorkingData& data, const ChannelEntry* table, Feedback& feedback);

// 1250 when the frequency (10 Hz units) is a multiple of 12.5 kHz, else 1000
// when it is one of 10 kHz, else 0.
std::int32_t grid_divisor(std::int32_t frequency);

}  // namespace vsk
