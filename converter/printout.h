#pragma once
// The text printout of a data record, filled into the 75-line template.
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_record.h"
#include "model/outcome.h"

namespace vsk {

inline constexpr std::size_t kPrintoutTemplateLines = 75;

// Text split into lines at CRLF or LF; a final line end adds no empty line.
std::vector<std::string> split_lines(std::string_view text);

// Lines joined, each ended by CRLF.
std::string join_crlf(const std::vector<std::string>& lines);

// Loads the template into `lines` and fills it from the record: the header
// lines with `contact`, then the administrative, identification,
// device-option and channel parts. printout_template, with the template as
// loaded, when it has other than 75 lines; bad_date for a date in the record
// that is no calendar date. All texts are CP437.
Outcome build_printout(const DataRecord& record, std::string_view template_text, std::string_view contact,
                       std::vector<std::string>& lines);

}  // namespace vsk
