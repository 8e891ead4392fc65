#include "formats/fleet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "formats/csv.h"
#include "formats/data_file.h"
#include "formats/fleet_plans.h"
#include "formats/outcome_text.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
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
  bool number;  // the key holds a number (else a text)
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
    layout.values.push_back({i, h, *ptr, v.is_number_integer()});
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

class FleetBuilder {
 public:
  FleetBuilder(const WorkingData& base, const Json& base_json, const FleetLayout& layout, const CsvRecord& header,
               const DataFolders& folders, FleetPlans* plans, FleetBuild& out)
      : base_(base), base_json_(base_json), layout_(layout), header_(header), folders_(folders), plans_(plans),
        out_(out) {}

  void row(const CsvRecord& row) {
    const std::size_t before = out_.refused.size();
    FleetRadio radio;
    radio.line = row.line;
    radio.name = std::string(cell(row, *layout_.name));
    check_name(row, radio.name);
    Json overlay = Json::object();
    // A plan replaces the channels: the base's are not checked again.
    const bool own_plan = layout_.plan && !cell(row, *layout_.plan).empty();
    for (const auto& key : layout_.touched)
      if (base_json_.contains(key) && !(own_plan && key == "channels")) overlay[key] = base_json_[key];
    for (const ValueColumn& c : layout_.values) set_value(row, c, overlay);
    if (out_.refused.size() != before) return;
    WorkingData data = base_;
    if (Outcome o = read_param_json(overlay.dump(), data); !o.ok()) return refuse_read(row, o, true);
    if (!read_plan(row, data)) return;
    if (Outcome o = convert_parameter_set(data, folders_); !o.ok()) return refuse_read(row, o);
    EpromImage image{};
    std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
    // What vsk burn --fleet would refuse.
    if (Outcome o = check_radio_image(image); !o.ok()) return refuse_read(row, o);
    radio.prom_number = data.identification.prom_number;
    radio.checksum = data.identification.checksum;
    radio.dat = data_file_bytes(data.image);
    radio.image = image;
    out_.radios.push_back(std::move(radio));
  }

 private:
  std::string place(const CsvRecord& row, std::size_t index) const {
    const std::size_t line = index < row.field_lines.size() ? row.field_lines[index] : row.line;
    return column_place(line, index, trimmed(header_.fields[index]));
  }

  void check_name(const CsvRecord& row, const std::string& name) {
    if (auto problem = name_problem(name)) {
      out_.refused.push_back(refusal(place(row, *layout_.name), *problem));
      return;
    }
    const auto [at, fresh] = lines_by_name_.emplace(lower(name), row.line);
    if (!fresh)
      out_.refused.push_back(refusal(place(row, *layout_.name), "the name " + name + " is the radio's of line " +
                                                                    std::to_string(at->second) +
                                                                    " already (names are told apart without case)"));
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

  void set_value(const CsvRecord& row, const ValueColumn& c, Json& overlay) {
    std::string text(cell(row, c.index));
    if (c.number || (is_enum(c.path) && whole_number(text))) {
      if (!whole_number(text)) {
        out_.refused.push_back(refusal(place(row, c.index), text.empty() ? "empty: a number belongs here"
                                                                         : "\"" + text + "\" is no whole number"));
        return;
      }
      overlay[c.pointer] = std::stoll(text);
      return;
    }
    // Frequencies as a spreadsheet with a decimal comma writes them.
    if (c.path.ends_with("_frequency")) std::replace(text.begin(), text.end(), ',', '.');
    overlay[c.pointer] = text;
  }

  // A refusal of the reader or the conversion, at the column of its key when
  // a column set it; the reader's names no value, so the cell's text leads.
  void refuse_read(const CsvRecord& row, const Outcome& o, bool quote_cell = false) {
    for (const ValueColumn& c : layout_.values)
      if (o.where == c.path || o.where.starts_with(c.path + ".") || o.where.starts_with(c.path + "[")) {
        const std::string text(cell(row, c.index));
        const std::string lead = !quote_cell ? "" : text.empty() ? "empty: " : "\"" + text + "\" ";
        return out_.refused.push_back(refusal(place(row, c.index), lead + reason_text(o)));
      }
    const std::string what = o.where.empty() ? "" : o.where + ": ";
    out_.refused.push_back(refusal("line " + std::to_string(row.line), what + reason_text(o)));
  }

  const WorkingData& base_;
  const Json& base_json_;
  const FleetLayout& layout_;
  const CsvRecord& header_;
  const DataFolders& folders_;
  FleetPlans* plans_;
  FleetBuild& out_;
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

Outcome write_fleet(const std::filesystem::path& dir, const std::vector<FleetRadio>& radios) {
  if (Outcome o = check_fleet_folder(dir); !o.ok()) return o;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return failure(Reason::cannot_create, dir, ec.value());
  std::vector<std::filesystem::path> targets;
  for (const FleetRadio& r : radios) {
    targets.push_back(dir / r.dat_file());
    targets.push_back(dir / r.bin_file());
  }
  const std::filesystem::path manifest = dir / kFleetManifest;
  targets.push_back(manifest);
  remove_stale_temporaries(targets);
  // The fleet is replaced as a set, its manifest last. The files are made
  // again at will from the fleet table, and a burn checks each image
  // against the checksum the manifest lists: no sync for each of them.
  ReplacementSet set(Durability::unsynced);
  for (const FleetRadio& r : radios) {
    if (Outcome o = set.add(dir / r.dat_file(), std::span(reinterpret_cast<const char*>(r.dat.data()), r.dat.size()));
        !o.ok())
      return o;
    if (Outcome o = set.add(dir / r.bin_file(), std::span(reinterpret_cast<const char*>(r.image.data()), r.image.size()));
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
