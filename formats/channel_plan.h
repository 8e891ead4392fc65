#pragma once
// A channel plan: the channel table as a CSV sheet for a spreadsheet, one
// row per channel under a header row: number, TX MHz, RX MHz, TSQ encoder,
// TSQ decoder (a CTCSS tone in Hz such as "67.0", or "-" for none).
//
// Reading takes commas or semicolons, and decimal points or commas
// ("146,01250"), as spreadsheets of any locale write them, and the CSV
// layout of the CHIRP radio memory editor, told by its header
// (formats/chirp_plan.h). Every row is checked as the channel entry form
// checks a row, against the band of the set it goes into, widened as far as
// the form's band-limit menu goes.
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/plan_read.h"

namespace vsk {

struct WorkingData;

// A plan of 20 channels is a few kilobytes; a spreadsheet's notes may add some.
inline constexpr std::size_t kMaxChannelPlanSize = 1u << 20;

struct ChannelPlanStyle {
  char separator = ',';
  bool decimal_comma = false;
};
// Semicolons and decimal commas, for spreadsheets in Dutch or German locales.
inline constexpr ChannelPlanStyle kSemicolonStyle{';', true};

// The used entries of the channel table in table order, CRLF line ends.
std::string channel_plan_csv(const WorkingData& data, ChannelPlanStyle style = {});

// Replaces the channel table of `data` by the plan's rows, in their order.
// A row's channel keeps the transmit power it had in `data`; a new channel
// has power 1. An empty RX MHz takes the TX frequency, as the form suggests
// it; an empty tone is none; a tone is taken within 0.1 Hz. Rows whose
// cells are all empty are skipped.
// Besides the form's checks a receive frequency that no divider stores is
// refused. Nothing changes unless every row passes.
PlanRead read_channel_plan(std::string_view csv_text, WorkingData& data);

}  // namespace vsk
