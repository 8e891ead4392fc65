#pragma once
// Channel plans in the CSV layout of CHIRP, the open-source radio memory
// editor: one row per memory under a header of CHIRP's column names
// (Location, Name, Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq,
// DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, Mode, TStep, Skip, Power,
// Comment, ...). Frequency is the receive frequency, the transmit frequency
// follows from Duplex and Offset; the tones from Tone (the tone mode),
// rToneFreq, cToneFreq and CrossMode.
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/csv.h"
#include "formats/plan_read.h"
#include "model/outcome.h"

namespace vsk {

struct WorkingData;

// The used channels of `data` in table order, commas and CRLF line ends as
// CHIRP writes them. Name is empty, or `name_format` with "{number}" replaced
// by the channel number. The columns our channels leave unused hold the
// values CHIRP writes for them, since CHIRP refuses empty ones there.
std::string chirp_plan_csv(const WorkingData& data, std::string_view name_format = {});

// A name format: any text without control characters, braces only in
// "{number}". Refused with the reason in detail.
Outcome check_name_format(std::string_view format);

// A header row of CHIRP's layout: it names the columns Location and Frequency.
bool is_chirp_header(const CsvRecord& header);

// The rows under CHIRP's header (record `header` of `csv`) into `data`, by
// column name in any order; what read_channel_plan does for this layout.
// Taken: FM channels (Mode NFM on a 12.5 kHz set, FM on a 20 or 25 kHz one),
// Duplex "", +, - and split, the tone modes "", Tone, TSQL and Cross between
// CTCSS tones; Power High or Low (without it a channel keeps its power).
void read_chirp_plan(const CsvTable& csv, std::size_t header, WorkingData& data, PlanRead& result);

}  // namespace vsk
