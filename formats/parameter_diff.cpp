#include "formats/parameter_diff.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "formats/data_record.h"
#include "formats/eprom_conversion.h"
#include "formats/outcome_text.h"
#include "formats/parameter_rows.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "image/image_layout.h"
#include "model/cp437.h"
#include "model/feedback.h"

namespace vsk {
namespace {

constexpr std::string_view kChecksumKey = "identification.checksum";

std::string hex(std::size_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%03zX", value);
  return buf;
}

// Bytes an encoding of the working variables places: the areas a data file
// carries, and the two companions of the type byte.
bool is_parameter_byte(std::size_t offset) {
  if (offset == off::kTypeCompanion1 || offset == off::kTypeCompanion2) return true;
  for (const ParameterArea& area : kParameterAreas)
    if (offset >= area.image && offset < area.image + area.size) return true;
  return false;
}

void compare_sections(const DiffSide& a, const DiffSide& b, bool job_data, bool checksums, ParameterDiff& diff) {
  const auto sa = parameter_sections(a.data);
  const auto sb = parameter_sections(b.data);
  for (std::size_t s = 0; s < sa.size(); ++s) {
    if (sa[s].job_data && !job_data) continue;
    for (std::size_t r = 0; r < sa[s].rows.size(); ++r) {
      const ParameterRow& ra = sa[s].rows[r];
      const ParameterRow& rb = sb[s].rows[r];
      if (ra.key == kChecksumKey && !checksums) continue;
      if (ra.value != rb.value) diff.fields.push_back({sa[s].title, ra.key, ra.label, -1, ra.value, rb.value});
    }
  }
}

using ChannelsByNumber = std::map<int, std::vector<ChannelEntry>>;

ChannelsByNumber by_number(const ChannelTable& table) {
  ChannelsByNumber m;
  for (const ChannelEntry& e : table)
    if (e.number != kEmptyChannel) m[e.number].push_back(e);
  return m;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// A whole channel, for a channel only one side has.
std::string channel_summary(const ChannelEntry& e) {
  const auto v = channel_values(e);
  return "TX " + v[0] + "  RX " + v[1] + "  TSQ " + trimmed(v[2]) + " / " + trimmed(v[3]) + "  Leistung " + v[4];
}

void compare_channels(const ChannelTable& ta, const ChannelTable& tb, ParameterDiff& diff) {
  const ChannelsByNumber ma = by_number(ta), mb = by_number(tb);
  std::vector<int> numbers;
  for (const auto& [n, _] : ma) numbers.push_back(n);
  for (const auto& [n, _] : mb)
    if (!ma.contains(n)) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  const std::string title = channel_section_title();
  static const std::vector<ChannelEntry> none;
  for (int n : numbers) {
    const auto ia = ma.find(n), ib = mb.find(n);
    const auto& la = ia == ma.end() ? none : ia->second;
    const auto& lb = ib == mb.end() ? none : ib->second;
    const std::string label = "Kanal " + std::to_string(n);
    // A number twice in one table (only an odd image holds that) is matched
    // occurrence by occurrence.
    for (std::size_t k = 0; k < std::max(la.size(), lb.size()); ++k) {
      if (k >= la.size() || k >= lb.size()) {
        FieldDifference d{title, "channels", label, n, std::nullopt, std::nullopt};
        if (k < la.size()) d.a = channel_summary(la[k]);
        else d.b = channel_summary(lb[k]);
        diff.fields.push_back(std::move(d));
        continue;
      }
      // Equal fields read the same: only a channel that differs is put in words.
      if (la[k] == lb[k]) continue;
      const auto va = channel_values(la[k]), vb = channel_values(lb[k]);
      for (std::size_t c = 0; c < kChannelColumns.size(); ++c)
        if (va[c] != vb[c])
          diff.fields.push_back({title, "channels." + std::string(kChannelColumns[c].key),
                                 label + " " + std::string(kChannelColumns[c].label), n, va[c], vb[c]});
    }
  }
}

bool in_channel_area(std::size_t offset) { return offset >= off::kChannelArea && offset < off::kChannelAreaEnd; }

// The slot of each stored channel by its number byte, up to the first free slot.
std::map<std::uint8_t, std::size_t> slots_by_number(const EpromImage& image) {
  std::map<std::uint8_t, std::size_t> slots;
  for (std::size_t s = 0; s < off::kChannelSlots; ++s) {
    const std::size_t at = off::kChannelArea + s * off::kChannelBlockSize;
    if (image[at] == 0xFF) break;
    slots.emplace(image[at], at);
  }
  return slots;
}

void count(ByteDifference& d, std::size_t offset) {
  if (d.count++ == 0 || offset < d.first) d.first = offset;
}

void compare_bytes(const EpromImage& a, const EpromImage& b, ParameterDiff& diff) {
  ByteDifference firmware, parameters;
  for (std::size_t i = 0; i < kEpromSize; ++i) {
    if (a[i] == b[i] || in_channel_area(i)) continue;
    count(is_parameter_byte(i) ? parameters : firmware, i);
  }
  // Channels in another slot order are the same channels: their blocks are
  // compared by number (a channel only one side has is a field of its own).
  const auto slots_b = slots_by_number(b);
  for (const auto& [number, at_a] : slots_by_number(a)) {
    const auto in_b = slots_b.find(number);
    if (in_b == slots_b.end()) continue;
    for (std::size_t k = 0; k < off::kChannelBlockSize; ++k)
      if (a[at_a + k] != b[in_b->second + k]) count(parameters, at_a + k);
  }
  diff.firmware = firmware;
  // Bytes that a differing field explains need no line of their own.
  const bool fields_explain = std::any_of(diff.fields.begin(), diff.fields.end(),
                                          [](const FieldDifference& f) { return f.key != kChecksumKey; });
  if (!fields_explain) diff.parameter_bytes = parameters;
}

std::string utf8(const std::optional<std::string>& cp437_text) {
  return cp437_text ? cp437_to_utf8(*cp437_text) : "(no channel)";
}

std::string byte_line(const char* what, const ByteDifference& d) {
  return std::string(what) + " differs: " + std::to_string(d.count) + (d.count == 1 ? " byte" : " bytes") +
         ", first at " + hex(d.first);
}

// The widths of the label and A columns, counted in characters.
std::pair<std::size_t, std::size_t> column_widths(const ParameterDiff& diff) {
  std::size_t label = 22, a = 1;
  for (const auto& f : diff.fields) {
    label = std::max(label, f.label.size());
    a = std::max(a, f.a ? f.a->size() : std::string("(no channel)").size());
  }
  return {label + 2, a + 2};
}

std::string padded(std::string cp437_text, std::size_t width) {
  if (cp437_text.size() < width) cp437_text.resize(width, ' ');
  return cp437_text;
}

}  // namespace

Outcome load_diff_side(const std::filesystem::path& file, const DataFolders& folders, std::string_view today,
                       DiffSide& side) {
  std::string bytes;
  if (Outcome read = read_parameter_file(file, bytes); !read.ok()) return read;
  return load_diff_side(file, bytes, folders, today, side);
}

Outcome load_diff_side(const std::filesystem::path& file, std::string_view bytes, const DataFolders& folders,
                       std::string_view today, DiffSide& side) {
  DiffSide s;
  s.name = file.string();
  reset_parameters(s.data, today);
  if (Outcome loaded = load_parameter_bytes(file, bytes, s.data, today, &s.taken); !loaded.ok()) return loaded;
  if (s.taken.format->holds == Holds::image) {
    EpromImage image{};
    if (Outcome o = eprom_image_of_bytes(file, bytes, folders, today, image); !o.ok()) return o;
    s.image = image;
    s.job_data = false;
  } else {
    // The image the set would be burnt with, its checksum included. The
    // values are those the image holds: some codes read back otherwise ("A"
    // as the group call tone of ZVEI I is stored as "G" is, 2135 Hz as
    // 2136 Hz), and so they read on both sides alike.
    WorkingData converted = s.data;
    SilentFeedback quiet;
    const ConversionResult result = convert_to_eprom_format(converted, folders, quiet);
    if (result.converted()) {
      decode_image(converted, quiet);
      s.data = converted;
    }
    if (result.complete()) {
      EpromImage image{};
      std::copy(converted.image.begin(), converted.image.begin() + kEpromSize, image.begin());
      s.image = image;
    } else {
      s.no_image = describe(result.template_load.ok() ? result.channels : result.template_load);
    }
  }
  side = std::move(s);
  return {};
}

DiffSide eprom_diff_side(std::string name, const EpromImage& image, std::string_view today) {
  DiffSide s;
  s.name = std::move(name);
  reset_parameters(s.data, today);
  decode_eprom(image, s.data, today);
  s.image = image;
  s.job_data = false;
  return s;
}

ParameterDiff diff_parameter_sets(const DiffSide& a, const DiffSide& b) {
  ParameterDiff diff;
  diff.images_compared = a.image && b.image;
  diff.job_data_compared = a.job_data && b.job_data;
  compare_sections(a, b, diff.job_data_compared, diff.images_compared, diff);
  compare_channels(a.data.channels, b.data.channels, diff);
  if (diff.images_compared) compare_bytes(*a.image, *b.image, diff);
  for (const DiffSide* s : {&a, &b})
    if (!s->image)
      diff.notes.push_back(std::string("firmware and checksum not compared: no image of ") + (s == &a ? "A" : "B") +
                           " (" + s->no_image + ")");
  if (!a.job_data && !b.job_data) diff.notes.push_back("job data not compared: EPROM images hold none");
  else if (!diff.job_data_compared)
    diff.notes.push_back(std::string("job data not compared: ") + (a.job_data ? "B" : "A") +
                         " is an EPROM image, which holds none");
  return diff;
}

std::string diff_text(const ParameterDiff& diff, const DiffSide& a, const DiffSide& b) {
  std::string out = "A: " + a.name + "\nB: " + b.name + "\n";
  const auto [label_width, a_width] = column_widths(diff);
  std::string section;
  for (const auto& f : diff.fields) {
    if (f.section != section) {
      section = f.section;
      out += cp437_to_utf8(section) + "\n";
    }
    std::string line = "  " + padded(f.label, label_width) + padded(f.a ? *f.a : "(no channel)", a_width);
    out += cp437_to_utf8(line) + utf8(f.b) + "\n";
  }
  if (diff.firmware.count) out += byte_line("firmware", diff.firmware) + "\n";
  if (diff.parameter_bytes.count)
    out += byte_line("parameter bytes", diff.parameter_bytes) + " (every field reads the same)\n";
  if (diff.equal()) out += "no differences\n";
  for (const auto& n : diff.notes) out += "note: " + n + "\n";
  return out;
}

std::string diff_json(const ParameterDiff& diff, const DiffSide& a, const DiffSide& b) {
  using Json = nlohmann::ordered_json;
  Json out = Json::object();
  out["a"] = a.name;
  out["b"] = b.name;
  out["equal"] = diff.equal();
  Json fields = Json::array();
  for (const auto& f : diff.fields) {
    Json d = {{"section", cp437_to_utf8(f.section)}, {"key", f.key}, {"label", cp437_to_utf8(f.label)}};
    if (f.channel >= 0) d["channel"] = f.channel;
    d["a"] = f.a ? Json(cp437_to_utf8(*f.a)) : Json(nullptr);
    d["b"] = f.b ? Json(cp437_to_utf8(*f.b)) : Json(nullptr);
    fields.push_back(std::move(d));
  }
  out["differences"] = std::move(fields);
  auto bytes = [](const ByteDifference& d) {
    return Json{{"bytes", d.count}, {"first", d.count ? Json(hex(d.first)) : Json(nullptr)}};
  };
  out["images_compared"] = diff.images_compared;
  out["firmware"] = bytes(diff.firmware);
  out["parameter_bytes"] = bytes(diff.parameter_bytes);
  out["job_data_compared"] = diff.job_data_compared;
  out["notes"] = diff.notes;
  // A file name need not be UTF-8.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vsk
