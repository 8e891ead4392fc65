#pragma once
// The cells of a channel plan's rows, read and checked alike in every layout
// a plan comes in: numbers and frequencies as the channel entry form checks
// them, CTCSS tones, and refusals placed by line and column.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv.h"
#include "model/band_table.h"
#include "model/channel_table.h"
#include "model/outcome.h"

namespace vsk {

struct WorkingData;

std::string_view trimmed(std::string_view s);
bool all_digits(std::string_view s);
// ASCII letters told apart without case.
bool same_letters(std::string_view a, std::string_view b);

// A decimal number with a point or a comma and at most `decimals` places
// that matter (further places must be zeros), scaled to those places.
std::optional<std::int64_t> decimal_value(std::string_view text, int decimals);

// The tone index 1..37 of a tone in Hz within 0.1 Hz of one of the 37 CTCSS
// tones, tones 5 and 7 taken both as the converter names them (79.7, 85.4 Hz)
// and as the editor shows them (79.9, 85.5 Hz).
std::optional<int> ctcss_index_near(std::string_view hz);

bool blank_row(const CsvRecord& row);

// The power a channel of this number had in `table`, 1 for a new channel.
std::int16_t power_before(const ChannelTable& table, std::int16_t number);

// A refused cell or row: where = "line 4, column 2 (TX MHz)", detail = why.
Outcome plan_refusal(std::string where, std::string why);

// One line that names the header's columns no reader takes: "the columns
// Name and Skip are not read"; empty when there are none.
std::string unread_columns_notice(const std::vector<std::string>& columns);

// A column of a plan's header: where it stands in the rows (nothing when the
// header has no such column) and the name it is shown by.
struct PlanColumn {
  std::optional<std::size_t> at;
  std::string_view name;
};

// One row after another of a plan: its cells by column, the checks of the
// channel form, and the refusals they give in `refused`.
class PlanRowReader {
 public:
  PlanRowReader(const WorkingData& data, std::vector<Outcome>& refused);

  void start(const CsvRecord& row) { row_ = &row; }
  // The cell without blanks around it; empty where the row or the header has none.
  std::string_view cell(const PlanColumn& c) const;
  void refuse(const PlanColumn& c, const std::string& why);
  std::size_t refusals() const { return refused_.size(); }

  // A channel number 0..99 that no earlier row of `table` holds.
  std::optional<std::int16_t> number(const PlanColumn& c, const ChannelTable& table, int entry);
  // A frequency in MHz within the widened band limits and on the grid.
  std::optional<std::int32_t> frequency(const PlanColumn& c, std::string_view example);
  // The same checks for a frequency worked out from cells; `shown` names it.
  std::optional<std::int32_t> check_frequency(const PlanColumn& c, std::int64_t frequency, const std::string& shown);
  // Refuses a channel whose receive frequency no divider stores.
  void check_storable(const PlanColumn& c, const ChannelEntry& e);

  const WorkingData& data() const { return data_; }

 private:
  const WorkingData& data_;
  std::vector<Outcome>& refused_;
  BandEntry limits_;
  const CsvRecord* row_ = nullptr;
};

// The rows of `csv` below its header at `header` into the channel table of
// `data`, each row by `read_row` (into entry `entry` of a table whose earlier
// entries hold the rows before); blank rows are skipped, more than 20
// channels refused. The table changes only when nothing was refused.
using ReadPlanRow = std::function<void(const CsvRecord& row, ChannelTable& table, int entry)>;
void read_plan_rows(const CsvTable& csv, std::size_t header, WorkingData& data, std::vector<Outcome>& refused,
                    const ReadPlanRow& read_row);

}  // namespace vsk
