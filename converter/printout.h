#pragma once
// The text printout of a data record, filled into the 75-line template.
#include <string>
#include <string_view>
#include <vector>

#include "converter/line_format.h"
#include "formats/data_record.h"
#include "model/outcome.h"

namespace vsk {

inline constexpr std::size_t kPrintoutTemplateLines = 75;

// Text split into lines at CRLF or LF; a final line end adds no empty line.
std::vector<std::string> split_lines(std::string_view text);

// Lines joined, each ended by CRLF.
std::string join_crlf(const std::vector<std::string>& lines);

// The printout template split into its lines once, for many printouts. The
// lines point into the text, which must outlive the template.
struct PrintoutTemplate {
  PrintoutTemplate(std::string_view text = {});  // NOLINT: a text stands for its template
  std::vector<std::string_view> lines;
  std::vector<LineFormat> formats;  // of each line
};

// The printout of the record as text, every line ended by CRLF: the header
// lines with `contact`, then the administrative, identification,
// device-option and channel parts. printout_template when the template has
// other than 75 lines; bad_date for a date in the record that is no
// calendar date. All texts are CP437.
Outcome print_record(const DataRecord& record, const PrintoutTemplate& printout, std::string_view contact,
                     std::string& text);

// The same as lines; with printout_template, `lines` holds the template as
// loaded.
Outcome build_printout(const DataRecord& record, std::string_view template_text, std::string_view contact,
                       std::vector<std::string>& lines);

}  // namespace vsk
