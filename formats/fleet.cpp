#include "formats/fleet.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <span>

#include <nlohmann/json.hpp>

#include "formats/csv.h"
#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "formats/fleet_plans.h"
#include "formats/outcome_text.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "model/internal_error.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/text_encoding.h"

namespace vsk {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxNameLength = 100;
constexpr std::size_t kManifestLimit = 16u << 20;

Outcome refusal(std::string place, std::string why) {
  Outcome o = failure(Reason::bad_value);
  o.where = std::move(place);
  o.detail = std::move(why);
  return o;
}

std::string lower(std::string_view s) {
  std::string l(s);
  for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l;
}

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// "admin.remarks[1]" as the JSON pointer "/admin/remarks/1"; nothing for a
// text that is no such path.
std::optional<Json::json_pointer> pointer_of(std::string_view path) {
  std::string ptr;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t start = i;
    while (i < path.size() && (std::islower(static_cast<unsigned char>(path[i])) ||
                               std::isdigit(static_cast<unsigned char>(path[i])) || path[i] == '_'))
      ++i;
    if (i == start) return std::nullopt;
    ptr += "/" + std::string(path.substr(start, i - start));
    while (i < path.size() && path[i] == '[') {
      const std::size_t close = path.find(']', i);
      if (close == std::string_view::npos || close == i + 1 || close - i > 3) return std::nullopt;
      for (std::size_t k = i + 1; k < close; ++k)
        if (!std::isdigit(static_cast<unsigned char>(path[k]))) return std::nullopt;
      ptr += "/" + std::string(path.substr(i + 1, close - i - 1));
      i = close + 1;
    }
    if (i < path.size()) {
      if (path[i] != '.' || i + 1 == path.size()) return std::nullopt;
      ++i;
    }
  }
  if (ptr.empty()) return std::nullopt;
  return Json::json_pointer(ptr);
}

bool is_enum(std::string_view path) {
  for (const auto& e : param_json_enums())
    if (e.key == path) return true;
  return false;
}

bool whole_number(std::string_view s) {
  if (s.starts_with('-')) s.remove_prefix(1);
  if (s.empty() || s.size() > 12) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A column of values: the key it sets and how a cell becomes its value.
struct ValueColumn {
  std::size_t index;
  std::string path;
  Json::json_pointer pointer;
  bool number;      // the key holds a number (else a text)
  bool enumerated;  // a text of names that also takes the names' numbers
};

struct FleetLayout {
  std::optional<std::size_t> name;
  std::optional<std::size_t> plan;  // the channels_file column
  std::vector<ValueColumn> values;
  std::set<std::string> touched;  // the top-level keys the rows set
};

// The first key under `value` that a column can set, by its path: a hint
// for a column that names a whole object or array.
std::optional<std::string> first_part(const std::string& path, const Json& value) {
  if (value.is_string() || value.is_number_integer()) return path;
  if (value.is_object())
    for (const auto& [key, part] : value.items())
      if (auto p = first_part(path + "." + key, part)) return p;
  if (value.is_array())
    for (std::size_t i = 0; i < value.size(); ++i)
      if (auto p = first_part(path + "[" + std::to_string(i) + "]", value[i])) return p;
  return std::nullopt;
}

std::string column_place(std::size_t line, std::size_t index, std::string_view header) {
  return csv_place(line, index + 1) + " (" + std::string(header) + ")";
}

FleetLayout read_header(const CsvRecord& header, const Json& base, std::string_view name_column,
                        std::vector<Outcome>& refused) {
  FleetLayout layout;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string h(trimmed(header.fields[i]));
    const std::string place = csv_place(header.line, i + 1);
    if (h.empty()) {
      refused.push_back(refusal(place, "a column without a name in the header row"));
      continue;
    }
    if (!seen.insert(h).second) {
      refused.push_back(refusal(place, "a second column " + h));
      continue;
    }
    const bool names = h == name_column;
    if (names) layout.name = i;
    if (h == kChannelsFileColumn) {
      layout.plan = i;
      continue;
    }
    const auto ptr = pointer_of(h);
    if (!ptr || !base.contains(*ptr)) {
      if (!names)
        refused.push_back(refusal(place, "\"" + h + "\" is no key of the parameter set (keys as vsk show --json "
                                         "writes them, such as identification.prom_number or admin.remarks[0])"));
      continue;
    }
    const Json& v = base[*ptr];
    if (h == "identification.checksum" || h == "identification.checksum_complement") {
      refused.push_back(refusal(place, h + " is computed by the conversion"));
      continue;
    }
    if (!v.is_string() && !v.is_number_integer()) {
      const auto part = first_part(h, v);
      refused.push_back(refusal(place, h + " holds more than one value; name its parts" +
                                           (part ? ", such as " + *part : std::string())));
      continue;
    }
    layout.values.push_back({i, h, *ptr, v.is_number_integer(), is_enum(h)});
    layout.touched.insert(h.substr(0, h.find_first_of(".[")));
  }
  if (!layout.name)
    refused.push_back(refusal("line " + std::to_string(header.line),
                              "the header has no column \"" + std::string(name_column) +
                                  "\" to name each radio's files"));
  if (layout.plan && layout.touched.contains("channels"))
    refused.push_back(refusal(csv_place(header.line, *layout.plan + 1),
                              "channels_file replaces the whole channel table: no column channels[...] beside it"));
  // The channels are checked against the band: a row that changes the band
  // has its channels read again.
  if (layout.touched.contains("band")) layout.touched.insert("channels");
  return layout;
}

bool blank_row(const CsvRecord& row) {
  return std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return trimmed(f).empty(); });
}

// A cell without the blanks around it, as a spreadsheet shows it.
std::string_view cell(const CsvRecord& row, std::size_t index) {
  return index < row.fields.size() ? trimmed(row.fields[index]) : std::string_view{};
}

// The character that starts at `at`: a whole UTF-8 sequence.
std::string_view character_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  length = std::min(length, text.size() - at);
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return text.substr(at, i);
  return text.substr(at, length);
}

bool ascii_alnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::optional<std::string> name_problem(std::string_view name) {
  if (name.empty()) return "no name for the radio's files";
  if (name.size() > kMaxNameLength) return "a name longer than " + std::to_string(kMaxNameLength) + " characters";
  if (name.front() == '.' || name.front() == '-') return "a name that begins with '" + std::string(1, name.front()) + "'";
  for (std::size_t i = 0; i < name.size(); ++i)
    if (const char c = name[i]; !ascii_alnum(c) && c != '-' && c != '_' && c != '.')
      return "\"" + std::string(name) + "\" holds '" + std::string(character_at(name, i)) +
             "': a radio's name may hold only the letters A to Z and a to z (no accents), the digits 0 to 9, "
             "'-', '_' and '.'";
  return std::nullopt;
}

// A radio's working image as runs of the bytes where it differs from the
// reference: each run its offset (two bytes, big-endian), its length (one
// byte) and its bytes. Equal stretches of up to kJoinedGap bytes are taken
// into a run, since a new run costs three bytes.
constexpr std::size_t kJoinedGap = 3;
constexpr std::size_t kLongestRun = 255;

std::vector<std::uint8_t> image_changes(const WorkingImage& reference, const WorkingImage& image) {
  std::vector<std::uint8_t> changes;
  const std::size_t n = image.size();
  std::size_t i = 0;
  while (i < n) {
    // Equal bytes are skipped a block at a time: most of an image is.
    while (i + 64 <= n && std::memcmp(&reference[i], &image[i], 64) == 0) i += 64;
    while (i < n && reference[i] == image[i]) ++i;
    if (i == n) break;
    const std::size_t start = i;
    std::size_t end = i + 1;  // past the last differing byte
    for (std::size_t j = end; j < n && j - start < kLongestRun && j - end < kJoinedGap; ++j)
      if (reference[j] != image[j]) end = j + 1;
    changes.push_back(static_cast<std::uint8_t>(start >> 8));
    changes.push_back(static_cast<std::uint8_t>(start));
    changes.push_back(static_cast<std::uint8_t>(end - start));
    changes.insert(changes.end(), image.begin() + static_cast<std::ptrdiff_t>(start),
                   image.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
  }
  changes.shrink_to_fit();
  return changes;
}

void apply_changes(std::span<const std::uint8_t> changes, WorkingImage& image) {
  for (std::size_t at = 0; at + 3 <= changes.size();) {
    const std::size_t offset = static_cast<std::size_t>(changes[at] << 8 | changes[at + 1]);
    const std::size_t length = changes[at + 2];
    if (offset + length > image.size() || at + 3 + length > changes.size())
      throw InternalError("changes past the image", "apply_changes");
    std::copy_n(changes.begin() + static_cast<std::ptrdiff_t>(at + 3), length,
                image.begin() + static_cast<std::ptrdiff_t>(offset));
    at += 3 + length;
  }
}

// The firmware template of each tone system, read at its first row.
class FleetTemplates {
 public:
  explicit FleetTemplates(const DataFolders& folders) : folders_(folders) {}

  // The template of the set's tone system, or why there is none.
  const EpromImage* find(int tone_system, Outcome& why) {
    if (tone_system < 0 || static_cast<std::size_t>(tone_system) >= read_.size()) {
      why = read_template(tone_system, folders_, spare_);
      return why.ok() ? &spare_ : nullptr;
    }
    Read& r = read_[static_cast<std::size_t>(tone_system)];
    if (!r.done) {
      r.outcome = read_template(tone_system, folders_, r.firmware);
      r.done = true;
    }
    why = r.outcome;
    return r.outcome.ok() ? &r.firmware : nullptr;
  }

 private:
  struct Read {
    bool done = false;
    Outcome outcome;
    EpromImage firmware{};
  };
  const DataFolders& folders_;
  std::array<Read, 4> read_{};
  EpromImage spare_{};
};

// What a row reads. A row is read as the top-level keys it touches, whole,
// as the base holds them with the row's values put in. Most of what they
// hold is the same for every row: that is read once into the base, and a
// row reads only its own values and the arrays that hold them (an array is
// read whole). Where the base's own values are refused, every row reads all
// it touches, so that each row is refused as it would be on its own.
struct RowReading {
  Json document = Json::object();
  WorkingData base;
  // The document of a row whose channel plan replaces the channels.
  Json planned = Json::object();
};

// "/admin/remarks/1" as admin, remarks and 1.
std::vector<std::string> pointer_tokens(const Json::json_pointer& pointer) {
  std::vector<std::string> tokens;
  const std::string text = pointer.to_string();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = std::min(text.find('/', at + 1), text.size());
    tokens.push_back(text.substr(at + 1, next - at - 1));
    at = next;
  }
  return tokens;
}

// The part of `node` on the way to the units (each unit whole), in its order.
std::optional<Json> units_of(const Json& node, const std::string& here, const std::set<std::string>& units) {
  if (units.contains(here)) return node;
  if (!node.is_object()) return std::nullopt;
  Json kept = Json::object();
  for (const auto& [key, part] : node.items())
    if (auto k = units_of(part, here + "/" + key, units)) kept[key] = std::move(*k);
  if (kept.empty()) return std::nullopt;
  return kept;
}

// `node` without the units.
std::optional<Json> without_units(const Json& node, const std::string& here, const std::set<std::string>& units) {
  if (units.contains(here)) return std::nullopt;
  if (!node.is_object()) return node;
  Json kept = Json::object();
  for (const auto& [key, part] : node.items())
    if (auto k = without_units(part, here + "/" + key, units)) kept[key] = std::move(*k);
  return kept;
}

RowReading row_reading(const WorkingData& base, const Json& base_json, const FleetLayout& layout) {
  Json touched = Json::object();
  for (const auto& key : layout.touched)
    if (base_json.contains(key)) touched[key] = base_json[key];
  // A column's unit: its key, or the first array on the way to it.
  std::set<std::string> units;
  for (const ValueColumn& c : layout.values) {
    std::string unit;
    const Json* node = &touched;
    for (const std::string& token : pointer_tokens(c.pointer)) {
      unit += "/" + token;
      node = &(*node)[token];
      if (node->is_array()) break;
    }
    units.insert(unit);
  }
  // A row that sets the band has its channels read against it.
  if (layout.touched.contains("band") && touched.contains("channels")) units.insert("/channels");
  RowReading reading{units_of(touched, "", units).value_or(Json::object()), base};
  const Json same = without_units(touched, "", units).value_or(Json::object());
  if (!read_param_document(same, reading.base).ok()) reading = {std::move(touched), base};
  reading.planned = reading.document;
  reading.planned.erase("channels");
  return reading;
}

class FleetBuilder {
 public:
  FleetBuilder(const WorkingData& base, const Json& base_json, const FleetLayout& layout, const CsvRecord& header,
               const DataFolders& folders, FleetPlans* plans, FleetBuild& out)
      : reading_(row_reading(base, base_json, layout)), layout_(layout), header_(header), templates_(folders),
        plans_(plans), out_(out) {
    // Where each column's value goes, found once: the documents keep their
    // shape from row to row, so the places stay.
    for (const ValueColumn& c : layout_.values) {
      slots_.push_back(&reading_.document[c.pointer]);
      if (layout_.plan) planned_slots_.push_back(&reading_.planned[c.pointer]);
    }
  }

  void row(const CsvRecord& row) {
    const std::size_t before = out_.refused.size();
    const std::string_view name = cell(row, *layout_.name);
    check_name(row, name);
    // Assigned over the row before, whose texts keep their room.
    data_ = reading_.base;
    if (!row_set(row, data_, before)) return;
    Outcome missing;
    const EpromImage* firmware = templates_.find(data_.options.tone_system, missing);
    if (!firmware) return refuse_read(row, missing);
    if (Outcome o = convert_over_template(data_, *firmware).channels; !o.ok()) return refuse_read(row, o);
    // What vsk burn --fleet would refuse.
    std::copy(data_.image.begin(), data_.image.begin() + kEpromSize, image_.begin());
    if (Outcome o = check_radio_image(image_); !o.ok()) return refuse_read(row, o);
    if (out_.radios.empty()) out_.reference = data_.image;
    FleetRadio& radio = out_.radios.emplace_back();
    radio.changes = image_changes(out_.reference, data_.image);
    radio.name = name;
    radio.line = row.line;
    radio.prom_number = data_.identification.prom_number;
    radio.checksum = data_.identification.checksum;
  }

 private:
  std::string place(const CsvRecord& row, std::size_t index) const {
    const std::size_t line = index < row.field_lines.size() ? row.field_lines[index] : row.line;
    return column_place(line, index, trimmed(header_.fields[index]));
  }

  void check_name(const CsvRecord& row, std::string_view name) {
    if (auto problem = name_problem(name)) {
      out_.refused.push_back(refusal(place(row, *layout_.name), *problem));
      return;
    }
    const auto [at, fresh] = lines_by_name_.emplace(lower(name), row.line);
    if (!fresh)
      out_.refused.push_back(refusal(place(row, *layout_.name),
                                     "the name " + std::string(name) + " is the radio's of line " +
                                         std::to_string(at->second) + " already (names are told apart without case)"));
  }

  // The parameter set of a row: the base with the row's values, read as
  // vsk build reads a set, and the row's channel plan. False when the row has
  // a refusal since `before`.
  bool row_set(const CsvRecord& row, WorkingData& data, std::size_t before) {
    // A plan replaces the channels: the base's are not checked again.
    const bool own_plan = layout_.plan && !cell(row, *layout_.plan).empty();
    const auto& slots = own_plan ? planned_slots_ : slots_;
    for (std::size_t i = 0; i < layout_.values.size(); ++i) set_value(row, layout_.values[i], *slots[i]);
    if (out_.refused.size() != before) return false;
    if (Outcome o = read_param_document(own_plan ? reading_.planned : reading_.document, data); !o.ok()) {
      refuse_read(row, o, true);
      return false;
    }
    return read_plan(row, data);
  }

  // The row's channel plan, if it names one, over the base's channels.
  bool read_plan(const CsvRecord& row, WorkingData& data) {
    if (!layout_.plan || cell(row, *layout_.plan).empty()) return true;
    if (!plans_) {
      out_.refused.push_back(refusal(place(row, *layout_.plan), "channel plans are not read here"));
      return false;
    }
    const auto refused = plans_->apply(std::string(cell(row, *layout_.plan)), data);
    for (const std::string& why : refused) out_.refused.push_back(refusal(place(row, *layout_.plan), why));
    return refused.empty();
  }

  void set_value(const CsvRecord& row, const ValueColumn& c, Json& slot) {
    std::string text(cell(row, c.index));
    if (c.number || (c.enumerated && whole_number(text))) {
      if (!whole_number(text)) {
        out_.refused.push_back(refusal(place(row, c.index), text.empty() ? "empty: a number belongs here"
                                                                         : "\"" + text + "\" is no whole number"));
        return;
      }
      slot = std::stoll(text);
      return;
    }
    // Frequencies as a spreadsheet with a decimal comma writes them.
    if (c.path.ends_with("_frequency")) std::replace(text.begin(), text.end(), ',', '.');
    slot = std::move(text);
  }

  // A refusal of the reader or the conversion, at the column of its key when
  // a column set it; the reader's words seldom name the value, so the cell's
  // text leads them.
  void refuse_read(const CsvRecord& row, const Outcome& o, bool quote_cell = false) {
    for (const ValueColumn& c : layout_.values)
      if (o.where == c.path || o.where.starts_with(c.path + ".") || o.where.starts_with(c.path + "[")) {
        const std::string text(cell(row, c.index));
        const std::string why = reason_text(o);
        std::string lead = !quote_cell ? "" : text.empty() ? "empty: " : "\"" + text + "\" ";
        if (why.starts_with(lead)) lead.clear();  // a reason that names the value itself
        return out_.refused.push_back(refusal(place(row, c.index), lead + why));
      }
    const std::string what = o.where.empty() ? "" : o.where + ": ";
    out_.refused.push_back(refusal("line " + std::to_string(row.line), what + reason_text(o)));
  }

  RowReading reading_;
  const FleetLayout& layout_;
  const CsvRecord& header_;
  FleetTemplates templates_;
  FleetPlans* plans_;
  FleetBuild& out_;
  std::vector<Json*> slots_;          // of each value column, in the row's document
  std::vector<Json*> planned_slots_;  // ... in that of a row with a channel plan
  WorkingData data_;
  EpromImage image_{};
  std::map<std::string, std::size_t> lines_by_name_;
};

std::string hex4(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", v & 0xFFFFu);
  return buf;
}

// A plain name of a file in the fleet's folder: no folder part, no way out.
bool plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

WorkingImage FleetBuild::working_image(const FleetRadio& radio) const {
  WorkingImage whole = reference;
  apply_changes(radio.changes, whole);
  return whole;
}

EpromImage FleetBuild::image(const FleetRadio& radio) const {
  const WorkingImage whole = working_image(radio);
  EpromImage image;
  std::copy(whole.begin(), whole.begin() + kEpromSize, image.begin());
  return image;
}

DataRecord FleetBuild::dat(const FleetRadio& radio) const { return data_file_bytes(working_image(radio)); }

struct FleetBase::Parts {
  WorkingData data;
  Json json;
};

FleetBase::FleetBase(const WorkingData& base)
    : parts_(std::make_unique<Parts>(Parts{base, Json::parse(write_param_json(base))})) {}
FleetBase::~FleetBase() = default;

FleetBuild build_fleet(const WorkingData& base, std::string_view fleet_csv, const DataFolders& folders,
                       std::string_view name_column, const std::optional<std::filesystem::path>& plan_folder) {
  return build_fleet(FleetBase(base), fleet_csv, folders, name_column, plan_folder);
}

FleetBuild build_fleet(const FleetBase& prepared, std::string_view fleet_csv, const DataFolders& folders,
                       std::string_view name_column, const std::optional<std::filesystem::path>& plan_folder) {
  const WorkingData& base = prepared.parts().data;
  const Json& base_json = prepared.parts().json;
  FleetBuild out;
  // Spreadsheets on Windows save CSV in their Windows code page.
  const auto text = utf8_or_windows1252(fleet_csv);
  if (!text) {
    out.refused.push_back(refusal("", "neither UTF-8 nor Windows-1252 text"));
    return out;
  }
  CsvTable csv;
  if (Outcome o = read_csv(*text, csv); !o.ok()) {
    out.refused.push_back(o);
    return out;
  }
  std::size_t first = 0;
  while (first < csv.records.size() && blank_row(csv.records[first])) ++first;
  if (first == csv.records.size()) {
    out.refused.push_back(refusal("line 1", "no header row naming the columns"));
    return out;
  }
  const CsvRecord& header = csv.records[first];
  const FleetLayout layout = read_header(header, base_json, name_column, out.refused);
  if (!out.ok()) return out;
  std::optional<FleetPlans> plans;
  if (plan_folder) plans.emplace(*plan_folder);
  FleetBuilder builder(base, base_json, layout, header, folders, plans ? &*plans : nullptr, out);
  // Room for every radio at once: a growing vector would hold them twice
  // while it moves them.
  out.radios.reserve(static_cast<std::size_t>(
      std::count_if(csv.records.begin() + static_cast<std::ptrdiff_t>(first) + 1, csv.records.end(),
                    [](const CsvRecord& r) { return !blank_row(r); })));
  for (std::size_t r = first + 1; r < csv.records.size(); ++r)
    if (!blank_row(csv.records[r])) builder.row(csv.records[r]);
  if (plans) out.notices = plans->notices();
  if (out.ok() && out.radios.empty()) out.refused.push_back(refusal("line " + std::to_string(header.line + 1), "no radio below the header row"));
  if (!out.ok()) out.radios.clear();
  return out;
}

std::string fleet_manifest_csv(const std::vector<FleetRadio>& radios) {
  const std::vector<std::string> header = {"name", "dat", "bin", "prom_number", "checksum"};
  std::string out = csv_line(header, ',');
  for (const FleetRadio& r : radios) {
    const std::vector<std::string> row = {r.name, r.dat_file(), r.bin_file(), std::to_string(r.prom_number),
                                          hex4(r.checksum)};
    out += csv_line(row, ',');
  }
  return out;
}

Outcome check_fleet_folder(const std::filesystem::path& dir) {
  auto refused = [&](std::string why) {
    Outcome o = failure(Reason::cannot_create, dir);
    o.detail = std::move(why);
    return o;
  };
  if (dir.empty()) return refused("an empty name names no folder");
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT) return failure(Reason::cannot_create, dir, errno);
    // A link whose folder is gone (a disk not mounted, say) gets no folder
    // made in its place: the fleet would land where nobody looks for it.
    if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return refused("a symbolic link to " + replaced_file(dir).string() + ", which does not exist");
    return {};  // made by the write
  }
  if (!S_ISDIR(st.st_mode)) return refused("not a folder but " + file_type_text(st.st_mode));
  return {};
}

Outcome write_fleet(const std::filesystem::path& dir, const FleetBuild& fleet, Durability durability) {
  const std::vector<FleetRadio>& radios = fleet.radios;
  if (Outcome o = check_fleet_folder(dir); !o.ok()) return o;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return failure(Reason::cannot_create, dir, ec.value());
  const std::filesystem::path manifest = dir / kFleetManifest;
  {
    // Freed before the files are written, so that their names do not stay
    // in memory twice.
    std::vector<std::string> names;
    names.reserve(2 * radios.size() + 1);
    for (const FleetRadio& r : radios) {
      names.push_back(r.dat_file());
      names.push_back(r.bin_file());
    }
    names.emplace_back(kFleetManifest);
    remove_stale_temporaries(dir, names);
  }
  // The fleet is replaced as a set, its manifest last. A burn checks each
  // image against the checksum the manifest lists.
  ReplacementSet set(durability);
  for (const FleetRadio& r : radios) {
    const WorkingImage whole = fleet.working_image(r);
    const DataRecord dat = data_file_bytes(whole);
    if (Outcome o = set.add(dir / r.dat_file(), std::span(reinterpret_cast<const char*>(dat.data()), dat.size()));
        !o.ok())
      return o;
    if (Outcome o = set.add(dir / r.bin_file(), std::span(reinterpret_cast<const char*>(whole.data()), kEpromSize));
        !o.ok())
      return o;
  }
  // The manifest is renamed last, over the old one: whenever the renames
  // stop (a kill, a failing rename), the folder holds one whole manifest,
  // and a radio file it does not list by its checksum is refused by a burn.
  if (Outcome o = set.add(manifest, fleet_manifest_csv(radios)); !o.ok()) return o;
  return set.commit();
}

Outcome find_fleet_radio(const std::filesystem::path& dir, std::string_view name, ManifestEntry& entry) {
  const std::filesystem::path manifest = dir / kFleetManifest;
  std::string text;
  if (Outcome o = read_file(manifest, kManifestLimit, text); !o.ok()) return o;
  CsvTable csv;
  auto broken = [&](Outcome o) {
    o.path = manifest;
    return o;
  };
  if (Outcome o = read_csv(text, csv, ','); !o.ok()) return broken(o);
  if (csv.records.empty()) return broken(refusal("line 1", "no header row"));
  std::map<std::string, std::size_t> at;
  for (std::size_t i = 0; i < csv.records[0].fields.size(); ++i) at.emplace(std::string(trimmed(csv.records[0].fields[i])), i);
  for (const char* column : {"name", "dat", "bin", "prom_number", "checksum"})
    if (!at.contains(column)) return broken(refusal("line 1", std::string("no column ") + column));
  const std::string wanted = lower(name);
  for (std::size_t r = 1; r < csv.records.size(); ++r) {
    const CsvRecord& row = csv.records[r];
    auto get = [&](const char* column) { return std::string(cell(row, at[column])); };
    if (lower(get("name")) != wanted) continue;
    ManifestEntry e;
    e.name = get("name");
    e.dat = get("dat");
    e.bin = get("bin");
    if (!plain_file_name(e.dat) || !plain_file_name(e.bin))
      return broken(refusal("line " + std::to_string(row.line), "a file name with a folder in it"));
    const std::string checksum = get("checksum");
    const std::string number = get("prom_number");
    char* end = nullptr;
    const unsigned long sum = std::strtoul(checksum.c_str(), &end, 16);
    if (checksum.size() != 6 || !checksum.starts_with("0x") || *end != '\0' || !whole_number(number))
      return broken(refusal("line " + std::to_string(row.line), "no checksum 0x.... or EPROM number"));
    e.checksum = static_cast<std::uint16_t>(sum);
    e.prom_number = static_cast<std::int32_t>(std::stol(number));
    entry = std::move(e);
    return {};
  }
  return broken(refusal("", "no radio " + std::string(name) + " in the fleet"));
}

}  // namespace vsk
