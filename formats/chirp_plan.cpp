/*
 * Writes the channel table in CHIRP's CSV layout and reads that layout back. The two sides mirror
 * each other: a transmit frequency becomes a direction and an offset from the receive frequency,
 * and a pair of tones becomes a tone mode with up to two tone columns. Reading first maps the
 * header to columns, then takes each row cell by cell and adds refusals to the caller's list.
 * Settings that hold for the whole set, such as the channel spacing, are compared with the plan
 * and not changed by it.
 */
#include "formats/chirp_plan.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "formats/plan_cells.h"
#include "image/channel_block.h"
#include "model/working_data.h"

namespace vsk {
namespace {

// The order must match kNames, as the values index that table, the written row and
// Layout::columns.
enum Column : std::size_t {
  location, name, frequency, duplex, offset, tone, rtone, ctone, dtcs_code, dtcs_polarity, rx_dtcs_code,
  cross_mode, mode, tstep, skip, power, comment, urcall, rpt1call, rpt2call, dvcode, column_count
};

// CHIRP's columns in the order it writes them.
constexpr std::array<std::string_view, column_count> kNames = {
    "Location", "Name",      "Frequency", "Duplex", "Offset",  "Tone",   "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",     "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// The tone CHIRP writes in a tone column that is not used.
constexpr int kUnusedTone = 885;

std::optional<Column> column_of(std::string_view header) {
  const std::string_view n = trimmed(header);
  for (std::size_t c = 0; c < column_count; ++c)
    if (same_letters(n, kNames[c])) return static_cast<Column>(c);
  return std::nullopt;
}

// Spacing code 0 is 12.5 kHz; each other code, even an unknown one, counts as FM.
bool nfm_spacing(const WorkingData& data) { return data.options.channel_spacing == 0; }

std::string spacing_text(int spacing) {
  switch (spacing) {
    case 0: return "12.5 kHz";
    case 1: return "20 kHz";
    case 2: return "25 kHz";
    // Keeps an unexpected code visible in the refusal text, for example "unknown (4)".
    default: return "unknown (" + std::to_string(spacing) + ")";
  }
}

// ---- writing

// 10 Hz units as MHz with six decimals, as CHIRP writes frequencies.
std::string mhz6(std::int64_t frequency) {
  char buf[32];
  // The remainder is in 10 Hz steps, so times 10 gives hertz, padded to six digits: 14601250
  // splits into 146 and 1250 and becomes "146.012500". The value must not be negative, so callers
  // pass the size of a shift without its sign.
  std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(frequency / 100000),
                static_cast<long long>(frequency % 100000 * 10));
  return buf;
}

std::string tone_hz(int tenths) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
  return buf;
}

std::string channel_name(std::string_view format, int number) {
  std::string out;
  constexpr std::string_view kField = "{number}";
  for (std::size_t i = 0; i < format.size();) {
    // Every "{number}" is replaced, so "CH {number}" gives "CH 12" for channel 12. Near the end
    // substr returns a shorter piece, which does not match and is copied as plain text.
    if (format.substr(i, kField.size()) == kField) {
      out += std::to_string(number);
      i += kField.size();
    } else {
      out += format[i++];
    }
  }
  return out;
}

std::vector<std::string> chirp_row(const ChannelEntry& e, std::string_view name_format, bool nfm) {
  // Cells not set below stay empty, among them Skip, Comment and the call sign columns.
  std::vector<std::string> row(column_count);
  row[location] = std::to_string(e.number);
  if (!name_format.empty()) row[name] = channel_name(name_format, e.number);
  row[frequency] = mhz6(e.rx_frequency);
  // Widened to 64 bits before subtracting. Receiving on 14561250 and sending on 14501250 gives
  // -60000, written as "-" and "0.600000"; equal frequencies give an empty Duplex and "0.000000".
  const std::int64_t shift = std::int64_t{e.tx_frequency} - e.rx_frequency;
  row[duplex] = shift == 0 ? "" : shift > 0 ? "+" : "-";
  row[offset] = mhz6(shift < 0 ? -shift : shift);

  const int encoder = ctcss_tenths_hz(e.tx_tone), decoder = ctcss_tenths_hz(e.rx_tone);
  int r = kUnusedTone, c = kUnusedTone;
  row[cross_mode] = "Tone->Tone";
  // A tone of 0 means none. The order matters: equal tones must be caught as TSQL before the
  // general Cross case. With an encoder of 67.0 alone, rToneFreq is "67.0" and cToneFreq keeps the
  // unused "88.5". With a decoder alone, Tone is Cross and CrossMode changes to "->Tone".
  if (encoder && !decoder) {
    row[tone] = "Tone";
    r = encoder;
  } else if (encoder && encoder == decoder) {
    row[tone] = "TSQL";
    c = decoder;
  } else if (encoder) {
    row[tone] = "Cross";
    r = encoder;
    c = decoder;
  } else if (decoder) {
    row[tone] = "Cross";
    row[cross_mode] = "->Tone";
    c = decoder;
  }
  row[rtone] = tone_hz(r);
  row[ctone] = tone_hz(c);
  row[dtcs_code] = "023";
  row[dtcs_polarity] = "NN";
  row[rx_dtcs_code] = "023";
  row[mode] = nfm ? "NFM" : "FM";
  row[tstep] = "5.00";
  // The reader turns Low into 0 and High into 1, so powers 0 and 1 survive a round trip.
  row[power] = e.tx_power == 0 ? "Low" : "High";
  return row;
}

// ---- reading

struct Layout {
  std::array<PlanColumn, column_count> columns;
  std::vector<std::string> unread;
};

// Does not test for missing columns: is_chirp_header has to have found Location and Frequency
// before, and the row reader copes with or refuses the lack of others.
Layout read_header(const CsvRecord& header, std::vector<Outcome>& refused) {
  Layout layout;
  for (std::size_t c = 0; c < column_count; ++c) layout.columns[c].name = kNames[c];
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string_view text = trimmed(header.fields[i]);
    const auto c = column_of(text);
    if (!c) {
      if (!text.empty()) layout.unread.emplace_back(text);
      continue;
    }
    if (layout.columns[*c].at) {
      refused.push_back(plan_refusal(csv_place(header.line, i + 1), "a second column " + std::string(kNames[*c])));
      continue;
    }
    layout.columns[*c].at = i;
    // These columns are known but have no effect on the channels, so the user is told of them as
    // unread. The DTCS, call sign and DVCODE columns are not used either, but are passed over
    // without notice.
    if (*c == name || *c == tstep || *c == skip || *c == comment) layout.unread.emplace_back(kNames[*c]);
  }
  return layout;
}

// Reads the cells of one row after another. It holds the layout by reference, so the layout must
// outlive it.
class ChirpRowReader {
 public:
  ChirpRowReader(const WorkingData& data, const Layout& layout, std::vector<Outcome>& refused)
      : cells_(data, refused), layout_(layout) {}

  void read(const CsvRecord& row, ChannelTable& table, int entry) {
    cells_.start(row);
    ChannelEntry& e = table[static_cast<std::size_t>(entry)];
    const std::size_t before = cells_.refusals();
    e.number = cells_.number(column(location), table, entry).value_or(kEmptyChannel);
    const auto rx = cells_.frequency(column(frequency), "146.012500");
    e.rx_frequency = rx.value_or(0);
    e.tx_frequency = transmit(rx).value_or(0);
    read_tones(e);
    check_mode();
    // Needs the channel number read above, because an empty Power cell falls back on that
    // channel's old power.
    e.tx_power = read_power(e.number);
    if (cells_.refusals() == before) cells_.check_storable(column(frequency), e);
  }

 private:
  const PlanColumn& column(Column c) const { return layout_.columns[c]; }
  std::string_view cell(Column c) const { return cells_.cell(column(c)); }
  static std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

  // Works out the transmit frequency from Duplex and Offset. An empty result means that a refusal
  // is already recorded, here or for the receive frequency, so the caller adds none.
  std::optional<std::int32_t> transmit(std::optional<std::int32_t> rx) {
    const std::string_view d = cell(duplex);
    // A simplex channel returns here, so whatever its Offset cell holds is ignored.
    if (d.empty()) return rx;
    const bool split = same_letters(d, "split");
    if (same_letters(d, "off")) {
      cells_.refuse(column(duplex), "Duplex off is receive only, and the radio transmits on every channel");
      return std::nullopt;
    }
    if (d != "+" && d != "-" && !split) {
      cells_.refuse(column(duplex), quoted(d) + " is no Duplex (empty, +, - or split)");
      return std::nullopt;
    }
    if (!column(offset).at) {
      cells_.refuse(column(duplex), "Duplex " + std::string(d) + " without an Offset column");
      return std::nullopt;
    }
    const std::string_view text = cell(offset);
    const auto shift = decimal_value(text, 5);
    if (!shift) {
      cells_.refuse(column(offset), text.empty() ? "no offset" : quoted(text) + " is no offset in MHz such as 0.600000");
      return std::nullopt;
    }
    // Tested only after the offset was parsed, so that a row with both cells bad reports both.
    if (!rx) return std::nullopt;
    // With split the Offset cell holds the transmit frequency itself. Otherwise it is a distance
    // in the same 10 Hz units: 14601250 with "+" and 60000 gives 14661250. The sum is checked as a
    // frequency afterwards and a refusal points at Offset.
    const std::int64_t tx = split ? *shift : d == "+" ? *rx + *shift : *rx - *shift;
    return cells_.check_frequency(column(offset), tx, "TX ");
  }

  // The tone of a tone column; a file with only one of the two columns has
  // its tone in that one, as CHIRP reads it.
  int tone_of(Column c) {
    const bool has_r = column(rtone).at.has_value(), has_c = column(ctone).at.has_value();
    if (!has_r && !has_c) {
      cells_.refuse(column(tone), "Tone " + std::string(cell(tone)) + " without a rToneFreq or cToneFreq column");
      return 0;
    }
    // At most one of these two swaps takes effect, because at least one column exists. After a
    // swap c names the column really read, so a refusal points at the right cell. A Cross row in a
    // file with one tone column gets the same tone both ways.
    if (c == rtone && !has_r) c = ctone;
    if (c == ctone && !has_c) c = rtone;
    const std::string_view text = cell(c);
    const auto k = ctcss_index_near(text);
    if (!k) {
      cells_.refuse(column(c), text.empty() ? "no tone" : quoted(text) + " Hz is none of the radio's 37 CTCSS tones (67.0 to 250.3 Hz)");
      return 0;
    }
    return *k;
  }

  // Tone sets the encoder alone, TSQL sets both from cToneFreq, and Cross sets each side that
  // CrossMode names. What is not set stays 0, no tone.
  void read_tones(ChannelEntry& e) {
    const std::string_view t = cell(tone);
    int encoder = 0, decoder = 0;
    // No tone mode means no tones, even when the tone columns hold values: CHIRP fills unused ones
    // with 88.5, which must not be taken as a tone.
    if (t.empty()) {
    } else if (same_letters(t, "Tone")) {
      encoder = tone_of(rtone);
    } else if (same_letters(t, "TSQL")) {
      encoder = decoder = tone_of(ctone);
    } else if (same_letters(t, "Cross")) {
      // Without the column (CHIRP's older layout) or a value, CHIRP's default.
      const std::string_view x = cell(cross_mode).empty() ? "Tone->Tone" : cell(cross_mode);
      const bool both = same_letters(x, "Tone->Tone"), sent = same_letters(x, "Tone->"),
                 expected = same_letters(x, "->Tone");
      // "Tone->Tone" runs both lines, "Tone->" the first and "->Tone" the second. A tone column
      // that the mode does not use is not read, so its content cannot cause a refusal.
      if (both || sent) encoder = tone_of(rtone);
      if (both || expected) decoder = tone_of(ctone);
      if (!both && !sent && !expected) {
        // Decides only the wording: a DTCS mode is told what the radio lacks, other text that it
        // is no CrossMode.
        const bool dtcs = x.find("DTCS") != std::string_view::npos || x.find("dtcs") != std::string_view::npos;
        cells_.refuse(column(cross_mode), dtcs ? "CrossMode " + std::string(x) + ": the radio has CTCSS tones only, no DTCS"
                                               : quoted(x) + " is no CrossMode (Tone->Tone, Tone-> or ->Tone)");
      }
    } else if (same_letters(t, "DTCS") || same_letters(t, "DTCS-R")) {
      cells_.refuse(column(tone), "Tone " + std::string(t) + ": the radio has CTCSS tones only, no DTCS");
    } else if (same_letters(t, "TSQL-R")) {
      cells_.refuse(column(tone), "Tone TSQL-R: the radio has no reverse tone squelch");
    } else {
      cells_.refuse(column(tone), quoted(t) + " is no tone mode (empty, Tone, TSQL or Cross)");
    }
    e.tx_tone = static_cast<std::int16_t>(encoder);
    e.rx_tone = static_cast<std::int16_t>(decoder);
  }

  void check_mode() {
    const std::string_view m = cell(mode);
    // A missing Mode passes, as the spacing comes from the set and not from the plan.
    if (m.empty()) return;
    const bool nfm = nfm_spacing(cells_.data());
    const std::string spacing = spacing_text(cells_.data().options.channel_spacing);
    if (same_letters(m, "NFM") || same_letters(m, "FM")) {
      // Refuses both mismatches, FM on a 12.5 kHz set and NFM on a wider one.
      if (same_letters(m, "NFM") != nfm)
        cells_.refuse(column(mode), "Mode " + std::string(m) + " does not fit the set's channel spacing " + spacing +
                                        " (12.5 kHz is NFM, 20 and 25 kHz are FM)");
      return;
    }
    cells_.refuse(column(mode), "Mode " + std::string(m) + ": the radio works FM only (NFM on 12.5 kHz, FM on 20 and 25 kHz)");
  }

  std::int16_t read_power(std::int16_t number) {
    const std::string_view p = cell(power);
    if (p.empty()) return power_before(cells_.data().channels, number);
    if (same_letters(p, "High")) return 1;
    if (same_letters(p, "Low")) return 0;
    cells_.refuse(column(power), quoted(p) + " is no Power of the radio (High or Low)");
    return 1;
  }

  PlanRowReader cells_;
  const Layout& layout_;
};

}  // namespace

// The name format is used as given, without a check here; check_name_format is the separate test
// for it.
std::string chirp_plan_csv(const WorkingData& data, std::string_view name_format) {
  const std::vector<std::string> header(kNames.begin(), kNames.end());
  std::string out = csv_line(header, ',');
  for (const ChannelEntry& e : data.channels) {
    // An entry without both frequencies is no channel of the radio: the
    // image leaves it out.
    if (e.number == kEmptyChannel || e.rx_frequency == 0 || e.tx_frequency == 0) continue;
    out += csv_line(chirp_row(e, name_format, nfm_spacing(data)), ',');
  }
  return out;
}

Outcome check_name_format(std::string_view format) {
  std::string why;
  for (std::size_t i = 0; i < format.size() && why.empty(); ++i) {
    // As unsigned char, bytes of 0x80 and above pass. As a signed char they would be negative and
    // fall under the control character test.
    const auto c = static_cast<unsigned char>(format[i]);
    // Skips 7 characters and the loop adds one more, which makes the 8 of "{number}". This test
    // must come first, or its own braces would be refused. An empty format passes.
    if (format.substr(i).starts_with("{number}")) i += 7;
    else if (c == '{' || c == '}') why = "a brace other than in {number}";
    else if (c < 0x20 || c == 0x7F) why = "a control character";
  }
  if (why.empty()) return {};
  Outcome o = failure(Reason::bad_value);
  o.where = "--name-format";
  o.detail = std::string(format) + " holds " + why + " (a name is text with {number} for the channel number)";
  return o;
}

bool is_chirp_header(const CsvRecord& header) {
  bool has_location = false, has_frequency = false;
  for (const auto& f : header.fields) {
    // Compares as an optional, so a header unknown to CHIRP equals neither column. Repeated
    // columns are not noticed here; read_header refuses them.
    const auto c = column_of(f);
    has_location = has_location || c == location;
    has_frequency = has_frequency || c == frequency;
  }
  return has_location && has_frequency;
}

void read_chirp_plan(const CsvTable& csv, std::size_t header, WorkingData& data, PlanRead& result) {
  const Layout layout = read_header(csv.records[header], result.refused);
  // Rows are not read under a refused header, and the notice about unread columns is left out too.
  if (!result.ok()) return;
  result.notice = unread_columns_notice(layout.unread);
  // Reads old powers and the spacing from data while the rows go into a separate table, so data
  // must keep its old channels until the last row is read.
  ChirpRowReader reader(data, layout, result.refused);
  read_plan_rows(csv, header, data, result.refused,
                 [&](const CsvRecord& row, ChannelTable& table, int entry) { reader.read(row, table, entry); });
}

}  // namespace vsk
