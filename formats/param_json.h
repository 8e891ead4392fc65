#pragma once
// A parameter set as JSON: the working variables under their own names, with
// frequencies as MHz texts and dates with the month counted from 01.
//
// Reading starts from the state the caller hands in (normally a fresh
// WorkingData after reset_parameters), so missing keys keep their defaults.
// Every refusal (bad_value) names the offending key as a path in `where`
// ("channels[2].rx_frequency"), says why in `detail` and leaves the
// WorkingData unchanged.
//
// Enumerations are written by name ("band": "2m-146-162") and read by name
// (case ignored) or by their code; a code without a name is written as its
// number.
//
// `identification.checksum` and `checksum_complement` are written for the
// reader's information only; on reading they must be integers 0..65535 and
// are otherwise ignored, since every conversion computes them afresh.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "model/outcome.h"

namespace vsk {

struct WorkingData;

// An enumerated key ("band", "admin.option_print") and the names of its
// codes 0, 1, ...
struct ParamJsonEnum {
  std::string_view key;
  std::span<const std::string_view> names;
};
std::span<const ParamJsonEnum> param_json_enums();

// Reads a JSON text into `data`.
Outcome read_param_json(std::string_view json_text, WorkingData& data);
// The same for a document already parsed, which cannot name a key twice:
// for many sets made from one, without a text between.
Outcome read_param_document(const nlohmann::ordered_json& document, WorkingData& data);

// The largest JSON parameter set taken: a full one is about 10 KiB.
inline constexpr std::size_t kMaxJsonSize = 1u << 20;

// The text of a JSON parameter set file: too_large beyond kMaxJsonSize.
Outcome read_param_json_file(const std::filesystem::path& file, std::string& text);

// The first bytes of a JSON parameter set: text that begins with '{'.
bool looks_like_param_json(std::string_view start, std::uintmax_t size);

// The working variables of `data` as JSON, pretty-printed, ending in a newline.
std::string write_param_json(const WorkingData& data);

// A frequency in 10 Hz units as MHz with five decimals ("146.01250").
std::string format_mhz(std::int32_t frequency);
// The inverse: one to four integer digits, a point and one to five decimals.
// Nothing for any other text.
std::optional<std::int32_t> parse_mhz(std::string_view text);

// A date text of the working variables (month counted from 00) as shown on
// screen (month counted from 01): "05.09.98" -> "05.10.98". A text that is not
// three two-digit numbers is returned unchanged.
std::string date_for_display(std::string_view working_date);
// The inverse, for a calendar date "dd.mm.yy" (month 01..12, a year of 50 or
// less is 20yy for the leap-year rule). Nothing for anything else.
std::optional<std::string> date_from_display(std::string_view shown_date);

}  // namespace vsk
