// The parameter-set JSON reader and writer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "formats/param_json.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

using ::testing::HasSubstr;

// A fresh set as the reader gets it; the JSON only changes what it names.
WorkingData fresh() {
  // Dates are held with the month counted from 00, so "21.11.26" is the 21st of December and is
  // written as "21.12.26". Both dates are valid ones, so that a set written from here can be read
  // back.
  WorkingData data;
  data.identification.prom_date = "21.11.26";
  data.admin.admin_date = "21.11.26";
  return data;
}

// The smallest channel the reader takes: a number and both frequencies, the tones and the power
// left to their defaults. 146.01250 MHz lies inside band 1 and on the frequency grid, so a case
// that adds something to it is refused for that addition only.
const char* kChannel146 = R"({"number": 0, "tx_frequency": "146.01250", "rx_frequency": "146.01250"})";

// The channels go in between the brackets as they are, so the caller supplies the commas between
// objects. The band is named too because frequencies are checked against it; the case other_band
// passes 3 to have the same 146.01250 refused.
std::string with_channels(const std::string& channels, int band = 1) {
  return R"({"band": )" + std::to_string(band) + R"(, "channels": [)" + channels + "]}";
}

// One JSON text and the complaint expected for it. The field what also becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores, as GoogleTest demands.
struct Refusal {
  const char* what;
  std::string json;
  // Dots lead into objects and a bracketed index, counted from 0, into lists, as in
  // "channels[1].tx_power". It is empty when the complaint concerns the whole document: text that
  // does not parse, nests too deeply or is no object.
  std::string path;
  std::string reason;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

// The set is written out before and after the attempt, and the two texts must match. This also
// catches a reader that stores values as it goes: in duplicate_in_second_channel the first channel
// is acceptable, yet must not be left in the set when the second is refused.
TEST_P(Refusals, NameTheKeyAndLeaveTheSetAlone) {
  const Refusal& c = GetParam();
  WorkingData data = fresh();
  std::string before = write_param_json(data);
  const Outcome o = read_param_json(c.json, data);
  // An assertion that ends the test, since path and message mean nothing when the text was
  // accepted.
  ASSERT_EQ(o.reason, Reason::bad_value) << "accepted: " << c.json;
  EXPECT_EQ(o.where, c.path);
  EXPECT_THAT(o.detail, HasSubstr(c.reason));
  EXPECT_EQ(write_param_json(data), before);
}

// Used with 30 for made_by, one more than the 29 characters that field holds.
std::string long_text(std::size_t n) { return std::string(n, 'x'); }

// A std::string and a string_view have no common operator+, hence the appending. The views may
// point at temporaries of the caller: these last until the end of the calling expression, and the
// result owns its characters.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (auto p : pieces) text += p;
  return text;
}

// Each case breaks one rule, mostly by one step: 2551 against 2550, 9 against 10. The value of
// huge_unsigned is 2^64 - 1, which must not wrap round to -1. In material_long sixteen Ä count as
// 16 characters, not as their 32 bytes of UTF-8. In g_in_tone_system_3 the tone comes before the
// tone system in the text, so the two can only be judged together once both are read. The
// frequency 146.00500 is a multiple of neither 10 nor 12.5 kHz.
INSTANTIATE_TEST_SUITE_P(
    Reader, Refusals,
    ::testing::Values(
        // Keys nobody knows, at every level.
        Refusal{"unknown_top", R"({"tx_time_limit": 10, "colour": 1})", "colour", "unknown key"},
        Refusal{"unknown_admin", R"({"admin": {"klant": "x"}})", "admin.klant", "unknown key"},
        Refusal{"unknown_ident", R"({"identification": {"date": "01.01.99"}})", "identification.date", "unknown key"},
        Refusal{"unknown_channel", with_channels(R"({"number": 1, "tx_frequency": "146.01250",
                  "rx_frequency": "146.01250", "power": 1})"), "channels[0].power", "unknown key"},
        Refusal{"duplicate_key", R"({"band": 1, "band": 2})", "band", "twice"},
        Refusal{"duplicate_in_admin", R"({"admin": {"customer": "a", "customer": "b"}})", "admin.customer", "twice"},
        Refusal{"duplicate_in_second_channel",
                with_channels(std::string(kChannel146) + R"(, {"number": 1, "tx_power": 0, "tx_power": 1})"),
                "channels[1].tx_power", "twice"},
        Refusal{"duplicate_after_an_array", R"({"special_tones": [1, 2], "admin": {"client": "a", "client": "b"}})",
                "admin.client", "twice"},
        // Wrong types.
        Refusal{"string_for_int", R"({"tx_lead_time": "140"})", "tx_lead_time", "integer"},
        Refusal{"float_for_int", R"({"tx_lead_time": 140.0})", "tx_lead_time", "integer"},
        Refusal{"bool_for_int", R"({"atris_mode": true})", "atris_mode", "integer"},
        Refusal{"array_for_object", R"({"admin": []})", "admin", "object"},
        Refusal{"object_for_array", R"({"channels": {}})", "channels", "array"},
        Refusal{"number_for_frequency", with_channels(R"({"number": 1, "tx_frequency": 146.0125,
                  "rx_frequency": "146.01250"})"), "channels[0].tx_frequency", "string"},
        Refusal{"number_for_text", R"({"admin": {"customer": 12}})", "admin.customer", "string"},
        Refusal{"null_for_digits", R"({"encoder_a": null})", "encoder_a", "string"},
        Refusal{"top_level_array", "[]", "", "object"},
        Refusal{"not_json", R"({"band": 1)", "", "not valid JSON"},
        Refusal{"too_deep", R"({"admin": [[[[[[[[[[1]]]]]]]]]]})", "", "nested too deeply"},
        // Out of range, at both ends and beyond 64 bits.
        Refusal{"lead_time_high", R"({"tx_lead_time": 2551})", "tx_lead_time", "0..2550"},
        Refusal{"first_tone_low", R"({"first_tone_a": 9})", "first_tone_a", "10..2550"},
        Refusal{"time_limit_negative", R"({"tx_time_limit": -1})", "tx_time_limit", "0..255"},
        Refusal{"huge_unsigned", R"({"tx_time_limit": 18446744073709551615})", "tx_time_limit", "range"},
        Refusal{"band_5", R"({"band": 5})", "band", "0..4"},
        Refusal{"status_100", R"({"status_upper": 100})", "status_upper", "0..99"},
        Refusal{"special_tone_low", R"({"special_tones": [1750, 2135, 1000, 1000, 299]})", "special_tones[4]",
                "300..3000"},
        Refusal{"special_tone_count", R"({"special_tones": [1750, 2135, 1000, 1000]})", "special_tones", "5"},
        Refusal{"prom_number", R"({"identification": {"prom_number": 65536}})", "identification.prom_number",
                "0..65535"},
        Refusal{"software_version", R"({"identification": {"software_version": 64}})",
                "identification.software_version", "0..63"},
        Refusal{"checksum_type", R"({"identification": {"checksum": "1A2B"}})", "identification.checksum",
                "integer"},
        Refusal{"option_print", R"({"admin": {"option_print": 7}})", "admin.option_print", "0..6"},
        Refusal{"tone_index", with_channels(R"({"number": 1, "tx_frequency": "146.01250",
                  "rx_frequency": "146.01250", "tx_tone": 38})"), "channels[0].tx_tone", "0..37"},
        Refusal{"channel_number", with_channels(R"({"number": 100, "tx_frequency": "146.01250",
                  "rx_frequency": "146.01250"})"), "channels[0].number", "0..99"},
        // Texts: code page 437 and field widths.
        Refusal{"euro_sign", R"({"admin": {"customer": "Preis 5 €"}})", "admin.customer", "code page 437"},
        Refusal{"nul_character", R"({"admin": {"client": "a\u0000b"}})", "admin.client", "code page 437"},
        Refusal{"remark_cjk", R"({"admin": {"remarks": ["", "", "", "日本"]}})", "admin.remarks[3]",
                "code page 437"},
        Refusal{"made_by_long", R"({"admin": {"made_by": ")" + long_text(30) + R"("}})", "admin.made_by",
                "longer than 29"},
        Refusal{"material_long", R"({"admin": {"material": "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"}})", "admin.material",
                "longer than 15"},
        Refusal{"eleven_remarks", R"({"admin": {"remarks": ["","","","","","","","","","",""]}})",
                "admin.remarks", "more than 10"},
        // Tone digits.
        Refusal{"code_short", R"({"encoder_a": "1234"})", "encoder_a", "5 tone digit"},
        Refusal{"code_bad_digit", R"({"decoder_code": "12F45"})", "decoder_code", "'F'"},
        Refusal{"code_lower_case", R"({"id_code": "1234a"})", "id_code", "'a'"},
        Refusal{"g_outside_group_call", R"({"emergency_tone": "G"})", "emergency_tone", "'G'"},
        Refusal{"g_in_tone_system_3", R"({"group_call_tone": "G", "tone_system": 3})", "group_call_tone",
                "tone system zvei2-extended"},
        Refusal{"group_call_two", R"({"group_call_tone": "GG"})", "group_call_tone", "1 tone digit"},
        // Channels.
        Refusal{"duplicate_number", with_channels(std::string(kChannel146) + "," + kChannel146),
                "channels[1].number", "twice"},
        Refusal{"missing_rx", with_channels(R"({"number": 3, "tx_frequency": "146.01250"})"),
                "channels[0].rx_frequency", "missing"},
        Refusal{"mhz_with_unit", with_channels(R"({"number": 3, "tx_frequency": "146.01250 MHz",
                  "rx_frequency": "146.01250"})"), "channels[0].tx_frequency", "MHz"},
        Refusal{"mhz_comma", with_channels(R"({"number": 3, "tx_frequency": "146.01250",
                  "rx_frequency": "146,01250"})"), "channels[0].rx_frequency", "MHz"},
        Refusal{"below_widened_band", with_channels(R"({"number": 3, "tx_frequency": "142.99875",
                  "rx_frequency": "146.01250"})"), "channels[0].tx_frequency", "143.00000..165.00000"},
        Refusal{"other_band", with_channels(R"({"number": 3, "tx_frequency": "146.01250",
                  "rx_frequency": "146.01250"})", 3), "channels[0].tx_frequency", "outside the band"},
        Refusal{"off_grid", with_channels(R"({"number": 3, "tx_frequency": "146.01250",
                  "rx_frequency": "146.00500"})"), "channels[0].rx_frequency", "grid"},
        Refusal{"twenty_one", with_channels([] {
                  // Twenty-one channels numbered 0 to 20, one more than the table takes. The
                  // numbers differ and the frequencies are good, so that the count is the only
                  // thing to refuse.
                  std::string list;
                  // The comma goes before every entry but the first. One left over at the end
                  // would make the text invalid JSON, and the refusal would then carry an empty
                  // path instead of "channels".
                  for (int n = 0; n < 21; ++n)
                    list += (n ? "," : "") + std::string(R"({"number": )") + std::to_string(n) +
                            R"(, "tx_frequency": "146.01250", "rx_frequency": "146.01250"})";
                  return list;
                }()), "channels", "more than 20"},
        // Dates.
        Refusal{"no_leap_day", R"({"identification": {"prom_date": "29.02.89"}})", "identification.prom_date",
                "date"},
        Refusal{"month_zero", R"({"admin": {"admin_date": "05.00.98"}})", "admin.admin_date", "date"},
        Refusal{"one_digit_day", R"({"admin": {"admin_date": "5.10.98"}})", "admin.admin_date", "date"}),
    [](const auto& info) { return std::string(info.param.what); });

// The values sit on the inclusive ends of their ranges where there are any: 2550 and 10 for the
// times, 300 and 3000 for the tones, 63 for the version, 37 for the subaudio tone. Together with
// the refusals one step further out they pin each limit from both sides.
TEST(Reader, TakesEveryKindOfValue) {
  WorkingData data = fresh();
  ASSERT_TRUE(read_param_json(R"({
    "band": 1, "tx_lead_time": 2550, "first_tone_a": 10, "tone_system": 2,
    "encoder_a": "1V3-5", "clear_tone": "-", "group_call_tone": "G",
    "special_tones": [300, 3000, 1000, 1200, 2400],
    "identification": {"prom_date": "05.10.98", "prom_number": 513, "software_version": 63,
                       "checksum": 4660, "checksum_complement": 0},
    "admin": {"customer": "Jürgen Größe", "material": "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", "device_count": 999,
              "admin_date": "29.02.00", "remarks": ["", "  indented"]},
    "channels": [{"number": 7, "tx_frequency": "146.0125", "rx_frequency": "165.00000",
                  "tx_tone": 37, "rx_tone": 1, "tx_power": 0}]
  })", data).ok());
  EXPECT_EQ(data.options.band, 1);
  EXPECT_EQ(data.options.tx_lead_time, 2550);
  EXPECT_EQ(data.options.first_tone_a, 10);
  EXPECT_EQ(data.options.tone_system, 2);
  EXPECT_EQ(data.options.encoder_a, "1V3-5");
  EXPECT_EQ(data.options.clear_tone, "-");
  EXPECT_EQ(data.group_call_tone, "G");
  EXPECT_EQ(data.special_tones, (SpecialTones{300, 3000, 1000, 1200, 2400}));
  // The date is held with the month counted from 00; the checksum is computed, not read.
  EXPECT_EQ(data.identification.prom_date, "05.09.98");
  // Any number from 0 to 65535 would do; 513 is not a value a fresh set would be mistaken for when
  // the key is skipped.
  EXPECT_EQ(data.identification.prom_number, 513);
  EXPECT_EQ(data.identification.software_version, 63);
  EXPECT_EQ(data.identification.checksum, fresh().identification.checksum);
  // Texts become blank-padded code page 437 fields.
  EXPECT_EQ(data.admin.customer, cp437("Jürgen Größe") + std::string(38, ' '));
  // Fifteen characters fill this field, so no blank is added, although the same text takes 30
  // bytes in UTF-8.
  EXPECT_EQ(data.admin.material, cp437("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"));
  // 29 February is accepted for the year 00, while the refusals hold 29.02.89. The month 02 is
  // held as 01.
  EXPECT_EQ(data.admin.admin_date, "29.01.00");
  // Leading blanks belong to the text: 10 characters with the two in front, then 40 blanks to fill
  // the 50.
  EXPECT_EQ(data.admin.remarks[1], "  indented" + std::string(40, ' '));
  // The list names two lines only; the last of the ten is still a blank field of full width, not
  // an empty string.
  EXPECT_EQ(data.admin.remarks[9], std::string(50, ' '));
  EXPECT_EQ(data.admin.client, std::string(50, ' '));  // not named, kept
  // Frequencies are held in steps of 10 Hz: 146.0125 MHz is 14601250, whether it is given with
  // four decimals or five. The row is the place in the list, here 0, and not the channel's number
  // 7.
  ASSERT_EQ(data.channels[0], (ChannelEntry{7, 14601250, 16500000, 37, 1, 0}));
  EXPECT_EQ(data.channels[1], ChannelEntry{});
}

// Enumerations by name (in any case) and by code; the writer gives the name.
TEST(Enumerations, NamesAndCodesBothRead) {
  // A name and the code it has to stand for. The prefix "admin." tells which object the key
  // belongs in and is cut off before the JSON is made.
  struct Case {
    const char* key;  // a device option, or admin.KEY
    const char* name;
    int code;
  } cases[] = {
      {"atris_mode", "on", 1},
      {"encoder_a_plus_b", "yes", 1},
      {"display_mode", "channel", 1},
      {"band", "4m-68-88", 0},
      {"band", "70cm-440-470", 4},
      {"channel_spacing", "25kHz", 2},
      {"tone_system", "zvei1", 0},
      {"tone_system", "zvei2-extended", 3},
      {"emergency_mode", "with-tone", 2},
      {"ack_mode", "plus-minus-500", 2},
      {"external_signal", "off", 0},
      {"authorisation", "on", 1},
      {"call_signal", "without-tone", 0},
      {"admin.receiver_option", "none", 2},
      {"admin.option_print", "emergency-without-subaudio-enc", 4},
      {"admin.option_print", "subaudio-enc", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.name);
    const std::string_view key(c.key);
    const bool admin = key.starts_with("admin.");
    // The value is put in without quotes, so the caller decides between a name, which it quotes,
    // and a bare number. The 6 skips the length of "admin.".
    auto json_of = [&](const std::string& value) {
      return admin ? joined({R"({"admin": {")", key.substr(6), R"(": )", value, "}}"})
                   : joined({R"({")", key, R"(": )", value, "}"});
    };
    std::string upper(c.name);
    // The parameter is an unsigned char because std::toupper is undefined for negative values,
    // which a plain char may have.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    // Three equal starting sets, so that a difference between them afterwards can only come from
    // how the value was read.
    WorkingData by_name = fresh(), by_upper_name = fresh(), by_code = fresh();
    ASSERT_TRUE(read_param_json(json_of(joined({"\"", c.name, "\""})), by_name).ok());
    ASSERT_TRUE(read_param_json(json_of(joined({"\"", upper, "\""})), by_upper_name).ok());
    ASSERT_TRUE(read_param_json(json_of(std::to_string(c.code)), by_code).ok());
    // The same state either way, so the name stands for the code.
    EXPECT_EQ(by_name.options, by_code.options);
    // Options and administrative data are both compared whichever of them the key belongs to, so a
    // name that also changed something on the other side would show.
    EXPECT_EQ(by_name.admin, by_code.admin);
    EXPECT_EQ(by_upper_name.options, by_code.options);
    EXPECT_EQ(by_upper_name.admin, by_code.admin);
    // The comparisons above would hold too if both readings had changed nothing. The name that
    // comes out again shows that the value was stored, unless the fresh set held it already.
    const auto written = nlohmann::json::parse(write_param_json(by_name));
    // The parsed document is const, so the index operator adds no missing key; the key has to be
    // there. Both branches refer into the document, which outlives the reference.
    const auto& value = admin ? written["admin"][std::string(key.substr(6))] : written[std::string(key)];
    EXPECT_EQ(value, c.name);
  }
}

// Case is ignored but blanks are not, so "zvei 1" is no name. The message is compared in full: it
// must give the names in the order of their codes and the range of numbers taken as well.
TEST(Enumerations, UnknownNameListsTheNames) {
  WorkingData data = fresh();
  const Outcome o = read_param_json(R"({"tone_system": "zvei 1"})", data);
  EXPECT_FALSE(o.ok());
  EXPECT_EQ(o.where, "tone_system");
  EXPECT_EQ(o.detail, "must be one of zvei1, zvei2, ccir, zvei2-extended (or 0..3)");
}

// vsk(1) lists the names of each enumeration in the order of their codes.
TEST(Enumerations, ManPageListsEveryNameInOrder) {
  // The manual's folder lies beside the data folder in the source tree.
  std::ifstream in(test::source_data().parent_path() / "man" / "vsk.1");
  ASSERT_TRUE(in);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A manual page writes a hyphen as "\-". Taking out the backslash turns "zvei2\-extended" into
    // the name as the reader knows it. Each round removes one character and searches again until
    // none is left.
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
    lines.push_back(line);
  }
  for (const auto& e : param_json_enums()) {
    SCOPED_TRACE(std::string(e.key));
    // The key must stand alone on its line, right behind the request for bold type; the text that
    // belongs to it starts on the line below.
    const auto key = std::find(lines.begin(), lines.end(), ".B " + std::string(e.key));
    ASSERT_NE(key, lines.end());
    ASSERT_NE(key + 1, lines.end());
    std::string names;
    for (auto n : e.names) names += (names.empty() ? "" : ", ") + std::string(n);
    // The text up to the next request, its lines joined as the page joins them.
    std::string text;
    // A line starting with a dot is the next request and ends the description. The lines before it
    // are joined by one blank, so a list of names may be wrapped anywhere between them.
    for (auto line = key + 1; line != lines.end() && !line->starts_with("."); ++line)
      text += (text.empty() ? "" : " ") + *line;
    // The names end at the first opening bracket after a blank. Without one find gives npos, and
    // substr then takes the whole text.
    EXPECT_EQ(text.substr(0, text.find(" (")), names);
  }
}

// An image may hold a code without a name; it is written as its number.
TEST(Enumerations, CodeWithoutANameIsWrittenAsItsNumber) {
  WorkingData data = fresh();
  // The writer shows what the set holds even where the reader would not take it: option_print
  // reads 0..6, so the 9 below is written but could not be read back.
  data.options.atris_mode = 7;
  data.admin.option_print = 9;
  const auto j = nlohmann::json::parse(write_param_json(data));
  EXPECT_EQ(j["atris_mode"], 7);
  EXPECT_EQ(j["admin"]["option_print"], 9);
}

TEST(Reader, KeepsWhatTheJsonDoesNotName) {
  WorkingData data = fresh();
  data.options.tx_time_limit = 33;
  // Row 4 is filled and not row 0, so the rows before it stay as they were. An empty object names
  // nothing and must leave this row and the time limit alone.
  data.channels[4] = ChannelEntry{12, 14601250, 14601250, 0, 0, 1};
  std::string before = write_param_json(data);
  ASSERT_TRUE(read_param_json("{}", data).ok());
  EXPECT_EQ(write_param_json(data), before);
}

TEST(Reader, ChannelsReplaceTheWholeTable) {
  WorkingData data = fresh();
  // The JSON below names no band, so its frequencies are checked against the one already in the
  // set.
  data.options.band = 1;
  data.channels[4] = ChannelEntry{12, 14601250, 14601250, 0, 0, 1};
  ASSERT_TRUE(read_param_json(R"({"channels": [{"number": 3, "tx_frequency": "150.00000", "rx_frequency": "150.01000"}]})",
                  data).ok());
  // The new channel takes row 0. With no tones or power named it gets 0, 0 and 1.
  EXPECT_EQ(data.channels[0], (ChannelEntry{3, 15000000, 15001000, 0, 0, 1}));
  // This includes row 4, filled above: a list of one channel empties all the others instead of
  // being merged into them.
  for (int i = 1; i < kChannelCount; ++i) EXPECT_EQ(data.channels[i], ChannelEntry{}) << i;
}

TEST(Reader, ChecksFrequenciesAgainstTheBandItReads) {
  // The band key may come after the channels.
  WorkingData data = fresh();
  // The set starts in band 1, where 440 and 470 MHz are both refused. They pass only if the check
  // waits for the band 4 that follows the channels; they are the two ends of that band.
  data.options.band = 1;
  ASSERT_TRUE(read_param_json(R"({"channels": [{"number": 1, "tx_frequency": "440.00000", "rx_frequency": "470.00000"}],
                      "band": 4})", data).ok());
  EXPECT_EQ(data.channels[0].rx_frequency, 47000000);
}

// A set whose every field differs from the defaults.
WorkingData unusual_set() {
  // A field that the writer drops or the reader skips would come back with its default, so the
  // round trips notice it only because the values here differ. They must also be values the reader
  // accepts, together as well as singly.
  WorkingData data = fresh();
  DeviceOptions& o = data.options;
  o.tx_time_limit = 255; o.atris_mode = 1; o.tx_lead_time = 2550; o.first_tone_a = 10; o.first_tone_b = 2550;
  o.encoder_a_plus_b = 1; o.pause_a_b = 120; o.display_mode = 1; o.band = 3; o.channel_spacing = 2;
  o.tone_system = 3; o.emergency_mode = 2; o.emergency_tone = "L"; o.encoder_a = "VV---"; o.encoder_b = "ABCDE";
  o.ack_mode = 2; o.id_repeat = 9; o.ack_code = "HIJKL"; o.id_code = "90909"; o.squelch_open_time = 255;
  o.external_signal = 1; o.decoder_code = "-----"; o.authorisation = 1; o.clear_tone = "0";
  o.collective_tone = "E"; o.group_call_mode = 3; o.call_signal = 0; o.status_upper = 99; o.status_lower = 1;
  o.preselect_status = 42; o.cold_start_channel = 17;
  // "G" would be refused here, because tone system 3 is set above.
  data.group_call_tone = "E";
  data.special_tones = {300, 3000, 2997, 1234, 777};
  // The checksum stays: the reader ignores it, every conversion computes it.
  data.identification.prom_date = "31.11.99";
  data.identification.prom_number = 65535;
  data.identification.software_version = 0;
  AdminData& a = data.admin;
  // Twenty characters and 30 blanks. The padding has to fill the 50 exactly, since the writer
  // trims it and the reader puts it back; any other length would not compare equal.
  a.customer = cp437("Müller & Söhne ½ ░▒▓") + std::string(30, ' ');
  // The last character differs from the rest, so a text cut at 49 would be noticed.
  a.client = std::string(49, 'c') + "C";
  a.device_count = 65535;
  // Fifteen characters with the blank at the end, which is trimmed on writing and restored by the
  // padding.
  a.material = cp437("Gehäuse ß ±5°C ");
  a.receiver_option = 2;
  a.option_print = 6;
  a.according_to = "  leading blanks stay" + std::string(29, ' ');
  a.admin_date = "01.00.00";
  a.made_by = std::string(29, 'z');
  // Each line has a letter of its own, from a to j, so lines in the wrong order do not pass.
  for (std::size_t i = 0; i < kRemarkLines; ++i) a.remarks[i] = std::string(50, static_cast<char>('a' + i));
  // Both ends of the channel numbers, 99 here and 0 below, with frequencies of band 3. Power and
  // tones differ between the two rows, so a mix-up of rows or of sending and receiving shows.
  data.channels[0] = ChannelEntry{99, 40000000, 45400000, 37, 0, 0};
  data.channels[1] = ChannelEntry{0, 39000000, 43998750, 1, 2, 1};
  return data;
}

TEST(RoundTrip, WorkingDataThroughJsonAndBack) {
  WorkingData original = unusual_set();
  std::string json = write_param_json(original);
  // The JSON is read into a fresh set, so whatever matches the original came through the text.
  WorkingData back = fresh();
  ASSERT_TRUE(read_param_json(json, back).ok());
  EXPECT_EQ(back.options, original.options);
  EXPECT_EQ(back.group_call_tone, original.group_call_tone);
  EXPECT_EQ(back.special_tones, original.special_tones);
  EXPECT_EQ(back.identification.prom_date, original.identification.prom_date);
  EXPECT_EQ(back.identification.prom_number, original.identification.prom_number);
  EXPECT_EQ(back.identification.software_version, original.identification.software_version);
  EXPECT_EQ(back.admin, original.admin);
  EXPECT_EQ(back.channels, original.channels);
  // The checksum is not compared above because the reader ignores it. It does match in this text,
  // as both sets started from the same fresh one. Comparing text also covers the order of the
  // keys.
  EXPECT_EQ(write_param_json(back), json);
}

TEST(RoundTrip, JsonThroughWorkingDataIsUnchanged) {
  std::string json = write_param_json(unusual_set());
  WorkingData data = fresh();
  ASSERT_TRUE(read_param_json(json, data).ok());
  EXPECT_EQ(write_param_json(data), json);
}

TEST(Writer, UsesScreenFormsAndLeavesEmptyEntriesOut) {
  WorkingData data = unusual_set();
  // Row 1 stays filled behind the gap, so the writer has to pass over an empty row and not stop at
  // it.
  data.channels[0] = ChannelEntry{};  // a gap
  data.identification.checksum = 0x1234;
  std::string json = write_param_json(data);
  EXPECT_THAT(json, HasSubstr(R"("prom_date": "31.12.99")"));
  EXPECT_THAT(json, HasSubstr(R"("admin_date": "01.01.00")"));
  EXPECT_THAT(json, HasSubstr(R"("tx_frequency": "390.00000")"));
  EXPECT_THAT(json, HasSubstr(R"("rx_frequency": "439.98750")"));
  EXPECT_THAT(json, HasSubstr(R"("customer": "Müller & Söhne ½ ░▒▓")"));  // trailing blanks trimmed
  EXPECT_THAT(json, HasSubstr(R"("according_to": "  leading blanks stay")"));
  // 0x1234 in decimal, since the JSON holds a number and no hexadecimal text.
  EXPECT_THAT(json, HasSubstr(R"("checksum": 4660)"));
  EXPECT_THAT(json, ::testing::Not(HasSubstr(R"("number": 1000)")));
  // 99 was the number of the row emptied above.
  EXPECT_THAT(json, ::testing::Not(HasSubstr(R"("number": 99)")));
}

// Dates that are none, with any bytes a file or an image holds, are written
// in code page 437 like every other text; the writer never fails on them.
TEST(Writer, DatesThatAreNoneAreCodePage437Texts) {
  WorkingData data = fresh();
  // The length is given in bytes, eight as in a real date. The byte 0x81 stands where a digit
  // belongs and is ü in code page 437.
  data.admin.admin_date = std::string("05.1\x81.98", 8);
  data.identification.prom_date = std::string("\xff\xe1.0:.9\x80", 8);
  std::string json;
  // These bytes are not valid UTF-8, and nlohmann::json by default throws when it is to dump such
  // a text. They have to be converted before that point.
  ASSERT_NO_THROW(json = write_param_json(data));
  EXPECT_THAT(json, HasSubstr(R"("admin_date": "05.1ü.98")"));
  EXPECT_THAT(json, HasSubstr("\"prom_date\": \"\u00a0ß.0:.9Ç\""));  // 0xFF is the no-break space
  // Read back, a date that is none is refused by its key, not by the parser.
  WorkingData back = fresh();
  const Outcome o = read_param_json(json, back);
  EXPECT_EQ(o.reason, Reason::bad_value);
  // Both dates are bad, and the one in identification is the one reported.
  EXPECT_EQ(o.where, "identification.prom_date");
}

}  // namespace
}  // namespace vsk
