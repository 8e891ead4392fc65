#include "formats/param_json.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cctype>
#include <initializer_list>
#include <set>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "image/channel_block.h"
#include "image/device_option_table.h"
#include "model/band_table.h"
#include "model/calendar.h"
#include "model/channel_check.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "platform/file_read.h"

namespace vsk {

namespace {

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int two_digits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// "dd.mm.yy" with digits only; the three numbers.
std::optional<std::array<int, 3>> split_date(std::string_view s) {
  if (s.size() != 8 || s[2] != '.' || s[5] != '.') return std::nullopt;
  if (!all_digits(s.substr(0, 2)) || !all_digits(s.substr(3, 2)) || !all_digits(s.substr(6, 2))) return std::nullopt;
  return std::array<int, 3>{two_digits(s, 0), two_digits(s, 3), two_digits(s, 6)};
}

}  // namespace

std::string format_mhz(std::int32_t frequency) {
  // In 64 bits so that the most negative value has a magnitude.
  std::int64_t f = frequency;
  const char* sign = f < 0 ? "-" : "";
  if (f < 0) f = -f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld.%05lld", sign, static_cast<long long>(f / 100000),
                static_cast<long long>(f % 100000));
  return buf;
}

std::optional<std::int32_t> parse_mhz(std::string_view text) {
  auto point = text.find('.');
  if (point == std::string_view::npos) return std::nullopt;
  auto whole = text.substr(0, point);
  auto frac = text.substr(point + 1);
  if (whole.size() > 4 || !all_digits(whole)) return std::nullopt;
  if (frac.size() > 5 || !all_digits(frac)) return std::nullopt;
  std::int32_t value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  for (std::size_t i = 0; i < 5; ++i) value = value * 10 + (i < frac.size() ? frac[i] - '0' : 0);
  return value;
}

std::string date_for_display(std::string_view working_date) {
  auto parts = split_date(working_date);
  if (!parts || (*parts)[1] >= 99) return std::string(working_date);
  return date_text((*parts)[0], (*parts)[1] + 1, (*parts)[2]);
}

std::optional<std::string> date_from_display(std::string_view shown_date) {
  auto parts = split_date(shown_date);
  if (!parts) return std::nullopt;
  auto [day, month, yy] = *parts;
  if (!is_calendar_date(day, month, full_year(yy))) return std::nullopt;
  return date_text(day, month - 1, yy);
}

namespace {

using Json = nlohmann::ordered_json;

// Our schema nests three levels deep; anything far deeper is refused before it
// costs stack or memory.
constexpr int kMaxDepth = 8;

// A refused value, thrown from deep in the reader and caught at its entry.
struct Refusal {
  std::string path;
  std::string reason;
};

[[noreturn]] void refuse(const std::string& path, const std::string& reason) { throw Refusal{path, reason}; }

std::string member_path(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string element_path(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

// ---- reading single values ----

void require_object(const Json& v, const std::string& path) {
  if (!v.is_object()) refuse(path, "must be an object");
}

// A list, not a set: it is made for every object read, and holds a few keys.
void refuse_unknown_keys(const Json& object, const std::string& path, std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : object.items())
    if (std::find(known.begin(), known.end(), key) == known.end()) refuse(member_path(path, key), "unknown key");
}

std::int64_t read_int(const Json& v, const std::string& path, std::int64_t lo, std::int64_t hi) {
  if (!v.is_number_integer()) refuse(path, "must be an integer");
  // Huge unsigned values do not fit int64; they are out of every range.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
    refuse(path, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  auto n = v.get<std::int64_t>();
  if (n < lo || n > hi) refuse(path, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  return n;
}

const std::string& read_string(const Json& v, const std::string& path) {
  if (!v.is_string()) refuse(path, "must be a string");
  return v.get_ref<const std::string&>();
}

// A Unicode text into a blank-padded CP437 field of `width` characters.
std::string read_text(const Json& v, const std::string& path, std::size_t width) {
  auto cp = utf8_to_cp437(read_string(v, path));
  if (!cp) refuse(path, "holds a character that code page 437 lacks");
  if (cp->size() > width) refuse(path, "longer than " + std::to_string(width) + " characters");
  cp->resize(width, ' ');
  return *cp;
}

// Characters with a tone digit code, and "-" for an empty position.
constexpr std::string_view kToneDigits = "0123456789ABCDEHIJKLV-";

std::string read_tone_digits(const Json& v, const std::string& path, std::size_t length, std::string_view extra = {}) {
  const std::string& text = read_string(v, path);
  if (text.size() != length) refuse(path, "must be " + std::to_string(length) + " tone digit(s)");
  for (char c : text)
    if (kToneDigits.find(c) == std::string_view::npos && extra.find(c) == std::string_view::npos)
      refuse(path, std::string("holds '") + c + "', which is no tone digit");
  return text;
}

std::string read_date(const Json& v, const std::string& path) {
  auto date = date_from_display(read_string(v, path));
  if (!date) refuse(path, "must be a date dd.mm.yy (month 01..12)");
  return *date;
}

// ---- enumerations: names, or their codes ----

using Names = std::span<const std::string_view>;

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A code of an enumeration: one of `names` (case ignored) or its number.
std::int64_t read_choice(const Json& v, const std::string& path, Names names) {
  const auto hi = static_cast<std::int64_t>(names.size()) - 1;
  if (!v.is_string()) return read_int(v, path, 0, hi);
  const std::string& text = v.get_ref<const std::string&>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (same_name(text, names[i])) return static_cast<std::int64_t>(i);
  std::string list;
  for (auto n : names) {
    if (!list.empty()) list += ", ";
    list += n;
  }
  refuse(path, "must be one of " + list + " (or 0.." + std::to_string(hi) + ")");
}

// The name of a code; a code without one (from an unusual image) as its number.
Json choice_json(int code, Names names) {
  if (code >= 0 && static_cast<std::size_t>(code) < names.size()) return std::string(names[code]);
  return code;
}

constexpr std::string_view kOffOn[] = {"off", "on"};
constexpr std::string_view kNoYes[] = {"no", "yes"};
constexpr std::string_view kDisplayModes[] = {"status", "channel"};
constexpr std::string_view kBands[] = {"4m-68-88", "2m-146-162", "2m-158-174", "70cm-400-440", "70cm-440-470"};
constexpr std::string_view kSpacings[] = {"12.5kHz", "20kHz", "25kHz"};
constexpr std::string_view kToneSystems[] = {"zvei1", "zvei2", "ccir", "zvei2-extended"};
constexpr std::string_view kEmergencyModes[] = {"off", "without-tone", "with-tone"};
constexpr std::string_view kAckModes[] = {"off", "on", "plus-minus-500"};
constexpr std::string_view kCallSignals[] = {"without-tone", "with-tone"};
constexpr std::string_view kReceiverOptions[] = {"zvei", "ccir", "none"};
constexpr std::string_view kOptionPrints[] = {"none",
                                              "subaudio-enc-dec",
                                              "subaudio-enc-dec-emergency",
                                              "emergency-without-subaudio-enc-dec",
                                              "emergency-without-subaudio-enc",
                                              "subaudio-enc-emergency",
                                              "subaudio-enc"};

constexpr ParamJsonEnum kEnums[] = {
    {"atris_mode", kOffOn},
    {"encoder_a_plus_b", kNoYes},
    {"display_mode", kDisplayModes},
    {"band", kBands},
    {"channel_spacing", kSpacings},
    {"tone_system", kToneSystems},
    {"emergency_mode", kEmergencyModes},
    {"ack_mode", kAckModes},
    {"external_signal", kOffOn},
    {"authorisation", kOffOn},
    {"call_signal", kCallSignals},
    {"admin.receiver_option", kReceiverOptions},
    {"admin.option_print", kOptionPrints},
};

// The names of an enumerated key; empty for any other.
Names names_of(std::string_view key) {
  for (const auto& e : kEnums)
    if (e.key == key) return e.names;
  return {};
}

// ---- the device options ----

// Options are read and written by the rows of the device option table; the
// group call tone and the special tones, beside the record, by their keys.
const DeviceOptionField* option_field(std::string_view key) {
  for (const auto& f : kDeviceOptionFields)
    if (f.key == key && (f.number || f.digits)) return &f;
  return nullptr;
}

void read_option(const DeviceOptionField& f, const Json& v, DeviceOptions& options) {
  const std::string key(f.key);
  if (f.digits) {
    options.*f.digits = read_tone_digits(v, key, f.width);
    return;
  }
  const Names names = names_of(key);
  options.*f.number = static_cast<std::int16_t>(names.empty() ? read_int(v, key, f.lo, f.hi) : read_choice(v, key, names));
}

Json option_json(const DeviceOptionField& f, const DeviceOptions& options) {
  if (f.digits) return options.*f.digits;
  const Names names = names_of(f.key);
  return names.empty() ? Json(options.*f.number) : choice_json(options.*f.number, names);
}

// ---- identification, administrative data ----

void read_identification(const Json& v, const std::string& path, Identification& id) {
  require_object(v, path);
  refuse_unknown_keys(v, path, {"prom_date", "prom_number", "software_version", "checksum", "checksum_complement"});
  for (const auto& [key, value] : v.items()) {
    std::string p = member_path(path, key);
    if (key == "prom_date") id.prom_date = read_date(value, p);
    else if (key == "prom_number") id.prom_number = static_cast<std::int32_t>(read_int(value, p, 0, 65535));
    else if (key == "software_version") id.software_version = static_cast<std::int32_t>(read_int(value, p, 0, 63));
    else read_int(value, p, 0, 65535);  // computed by every conversion
  }
}

struct AdminText {
  const char* key;
  std::size_t width;
  std::string AdminData::*field;
};

constexpr AdminText kAdminTexts[] = {
    {"customer", kCustomerWidth, &AdminData::customer},
    {"client", kClientWidth, &AdminData::client},
    {"material", kMaterialWidth, &AdminData::material},
    {"according_to", kAccordingToWidth, &AdminData::according_to},
    {"made_by", kMadeByWidth, &AdminData::made_by},
};

void read_remarks(const Json& v, const std::string& path, AdminData& admin) {
  if (!v.is_array()) refuse(path, "must be an array of texts");
  if (v.size() > kRemarkLines) refuse(path, "more than " + std::to_string(kRemarkLines) + " lines");
  auto remarks = AdminData::blank_remarks();
  for (std::size_t i = 0; i < v.size(); ++i) remarks[i] = read_text(v[i], element_path(path, i), kRemarkWidth);
  admin.remarks = remarks;
}

void read_admin(const Json& v, const std::string& path, AdminData& admin) {
  require_object(v, path);
  refuse_unknown_keys(v, path,
                      {"customer", "client", "device_count", "material", "receiver_option", "option_print",
                       "according_to", "admin_date", "made_by", "remarks"});
  for (const auto& [key, value] : v.items()) {
    std::string p = member_path(path, key);
    if (key == "device_count") admin.device_count = static_cast<std::uint16_t>(read_int(value, p, 0, 65535));
    else if (key == "receiver_option") admin.receiver_option = static_cast<std::int16_t>(read_choice(value, p, names_of(p)));
    else if (key == "option_print") admin.option_print = static_cast<std::int16_t>(read_choice(value, p, names_of(p)));
    else if (key == "admin_date") admin.admin_date = read_date(value, p);
    else if (key == "remarks") read_remarks(value, p, admin);
    else
      for (const auto& t : kAdminTexts)
        if (key == t.key) admin.*t.field = read_text(value, p, t.width);
  }
}

// ---- channels ----

// Frequencies up to the widened band limits are accepted: the channel form
// lets a technician enter them, and an image that holds them must rebuild.
std::int32_t read_frequency(const Json& v, const std::string& path, int band) {
  auto f = parse_mhz(read_string(v, path));
  if (!f) refuse(path, "must be a frequency in MHz such as \"146.01250\"");
  const BandEntry limits = widest_band_limits(band);
  switch (check_channel_frequency(*f, limits)) {
    case ChannelCheck::accepted: return *f;
    case ChannelCheck::off_grid: refuse(path, "not on the 12.5 kHz or 10 kHz grid");
    default:
      refuse(path, "outside the band limits " + format_mhz(limits.lower_limit) + ".." +
                       format_mhz(limits.upper_limit) + " MHz");
  }
}

ChannelEntry read_channel(const Json& v, const std::string& path, int band) {
  require_object(v, path);
  refuse_unknown_keys(v, path, {"number", "tx_frequency", "rx_frequency", "tx_tone", "rx_tone", "tx_power"});
  for (const char* required : {"number", "tx_frequency", "rx_frequency"})
    if (!v.contains(required)) refuse(member_path(path, required), "missing");
  ChannelEntry e;
  for (const auto& [key, value] : v.items()) {
    std::string p = member_path(path, key);
    if (key == "number") e.number = static_cast<std::int16_t>(read_int(value, p, 0, 99));
    else if (key == "tx_frequency") e.tx_frequency = read_frequency(value, p, band);
    else if (key == "rx_frequency") e.rx_frequency = read_frequency(value, p, band);
    else if (key == "tx_tone") e.tx_tone = static_cast<std::int16_t>(read_int(value, p, 0, kCtcssToneCount));
    else if (key == "rx_tone") e.rx_tone = static_cast<std::int16_t>(read_int(value, p, 0, kCtcssToneCount));
    else e.tx_power = static_cast<std::int16_t>(read_int(value, p, 0, 1));
  }
  return e;
}

void read_channels(const Json& v, const std::string& path, int band, ChannelTable& table) {
  if (!v.is_array()) refuse(path, "must be an array of channels");
  if (v.size() > static_cast<std::size_t>(kChannelCount))
    refuse(path, "more than " + std::to_string(kChannelCount) + " channels");
  ChannelTable fresh{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string p = element_path(path, i);
    fresh[i] = read_channel(v[i], p, band);
    if (check_channel_number(fresh, static_cast<int>(i), fresh[i].number) == ChannelCheck::number_taken)
      refuse(member_path(p, "number"), "channel " + std::to_string(fresh[i].number) + " appears twice");
  }
  table = fresh;
}

// ---- the whole set ----

Json parse(std::string_view text) {
  // Where the parser is, so that a key given twice is named by its whole path.
  struct Level {
    bool array = false;
    std::string key;          // an object's member being read
    std::size_t elements = 0;  // an array's elements begun
    std::set<std::string> keys;
  };
  std::vector<Level> levels;
  const auto path_here = [&] {
    std::string path;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i)
      path = levels[i].array ? element_path(path, levels[i].elements - 1) : member_path(path, levels[i].key);
    return path;
  };
  auto check = [&](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (depth > kMaxDepth) refuse("", "nested too deeply");
    switch (event) {
      case E::object_start:
      case E::array_start:
        if (!levels.empty() && levels.back().array) ++levels.back().elements;
        levels.push_back({event == E::array_start, {}, 0, {}});
        break;
      case E::object_end:
      case E::array_end: levels.pop_back(); break;
      case E::key: {
        const std::string key = parsed.get<std::string>();
        if (!levels.back().keys.insert(key).second) refuse(member_path(path_here(), key), "key appears twice");
        levels.back().key = key;
        break;
      }
      case E::value:
        if (!levels.empty() && levels.back().array) ++levels.back().elements;
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), check);
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    auto bracket = what.find("] ");
    refuse("", "not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2)));
  }
}

void read_special_tones(const Json& v, const std::string& path, SpecialTones& tones) {
  if (!v.is_array() || v.size() != tones.size())
    refuse(path, "must be an array of " + std::to_string(tones.size()) + " tones in Hz");
  for (std::size_t i = 0; i < tones.size(); ++i)
    tones[i] = static_cast<std::int16_t>(
        read_int(v[i], element_path(path, i), device_option("special_tones").lo, device_option("special_tones").hi));
}

std::string trim_right(std::string_view s) {
  auto end = s.find_last_not_of(' ');
  return std::string(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string text_out(std::string_view cp437_text) { return cp437_to_utf8(trim_right(cp437_text)); }

Json admin_json(const AdminData& a) {
  Json out = Json::object();
  out["customer"] = text_out(a.customer);
  out["client"] = text_out(a.client);
  out["device_count"] = a.device_count;
  out["material"] = text_out(a.material);
  out["receiver_option"] = choice_json(a.receiver_option, names_of("admin.receiver_option"));
  out["option_print"] = choice_json(a.option_print, names_of("admin.option_print"));
  out["according_to"] = text_out(a.according_to);
  out["admin_date"] = cp437_to_utf8(date_for_display(a.admin_date));
  out["made_by"] = text_out(a.made_by);
  out["remarks"] = Json::array();
  for (const auto& line : a.remarks) out["remarks"].push_back(text_out(line));
  return out;
}

Json channel_json(const ChannelEntry& e) {
  Json c = Json::object();
  c["number"] = e.number;
  c["tx_frequency"] = format_mhz(e.tx_frequency);
  c["rx_frequency"] = format_mhz(e.rx_frequency);
  c["tx_tone"] = e.tx_tone;
  c["rx_tone"] = e.rx_tone;
  c["tx_power"] = e.tx_power;
  return c;
}

void read_document(const Json& doc, WorkingData& data) {
  require_object(doc, "");
  WorkingData next = data;
  // The band first: the channel frequencies are checked against it.
  if (doc.contains("band")) read_option(device_option("band"), doc["band"], next.options);
  for (const auto& [key, value] : doc.items()) {
    if (const auto* field = option_field(key)) read_option(*field, value, next.options);
    else if (key == "group_call_tone") next.group_call_tone = read_tone_digits(value, key, 1, "G");
    else if (key == "special_tones") read_special_tones(value, key, next.special_tones);
    else if (key == "identification") read_identification(value, key, next.identification);
    else if (key == "admin") read_admin(value, key, next.admin);
    else if (key != "channels") refuse(key, "unknown key");
  }
  if (doc.contains("channels")) read_channels(doc["channels"], "channels", next.options.band, next.channels);
  // The conversion has no code for "G" in the extended tone system and would
  // silently keep the template's byte.
  if (next.group_call_tone == "G" && next.options.tone_system == 3)
    refuse("group_call_tone", "\"G\" has no code in tone system zvei2-extended");
  data = std::move(next);
}

Outcome refused_value(const Refusal& r) {
  Outcome o = failure(Reason::bad_value);
  o.where = r.path;
  o.detail = r.reason;
  return o;
}

}  // namespace

std::span<const ParamJsonEnum> param_json_enums() { return kEnums; }

Outcome read_param_json(std::string_view json_text, WorkingData& data) {
  try {
    read_document(parse(json_text), data);
  } catch (const Refusal& r) {
    return refused_value(r);
  }
  return {};
}

Outcome read_param_document(const nlohmann::ordered_json& document, WorkingData& data) {
  try {
    read_document(document, data);
  } catch (const Refusal& r) {
    return refused_value(r);
  }
  return {};
}

std::string write_param_json(const WorkingData& data) {
  Json out = Json::object();
  for (const auto& f : kDeviceOptionFields) {
    const std::string key(f.key);
    if (f.number || f.digits) out[key] = option_json(f, data.options);
    else if (f.codec == Codec::group_call_tone) out[key] = data.group_call_tone;
    else if (f.codec == Codec::special_tones) out[key] = data.special_tones;
  }
  const Identification& id = data.identification;
  // A date that is none (any bytes from an image or a file) stays as it is,
  // in code page 437 like every other text.
  out["identification"] = {{"prom_date", cp437_to_utf8(date_for_display(id.prom_date))},
                           {"prom_number", id.prom_number},
                           {"software_version", id.software_version},
                           {"checksum", id.checksum},
                           {"checksum_complement", id.checksum_complement}};
  out["admin"] = admin_json(data.admin);
  out["channels"] = Json::array();
  for (const auto& e : data.channels)
    if (e.number != kEmptyChannel) out["channels"].push_back(channel_json(e));
  // Every text went through code page 437 above; should one ever not, it is
  // written with U+FFFD rather than failing the whole set.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool looks_like_param_json(std::string_view start, std::uintmax_t) {
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);  // a byte order mark
  for (const char c : start)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
  const auto first = start.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && start[first] == '{';
}

Outcome read_param_json_file(const std::filesystem::path& file, std::string& text) {
  if (Outcome read = read_file(file, kMaxJsonSize + 1, text); !read.ok()) return read;
  if (text.size() <= kMaxJsonSize) return {};
  Outcome o = failure(Reason::too_large, file);
  o.detail = "larger than " + std::to_string(kMaxJsonSize) + " bytes, which no parameter set comes near";
  return o;
}

}  // namespace vsk
