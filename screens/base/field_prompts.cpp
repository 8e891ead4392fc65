#include "screens/base/field_prompts.h"

#include <cstdio>

#include "image/device_option_table.h"
#include "model/channel_check.h"
#include "model/cp437.h"
#include "model/internal_error.h"

namespace vsk {
namespace {

// Prompts of the device options (UTF-8). A "%d" takes the option's lower
// limit, a second one its upper limit.
struct OptionPrompt {
  std::string_view key;
  const char* prompt;
};

constexpr OptionPrompt kOptionPrompts[] = {
    {"tx_time_limit", " Sendezeitbegrenzung zwischen %d und %d  0=kein Senden, 255=ohne Limit"},
    {"atris_mode", " Atrismode mittels Taste SPACE oder TAB anwählen"},
    {"display_mode", " Modus der Anzeige mittels Taste SPACE oder TAB anwählen"},
    {"band", " Bereiks keuze met de toets SPACE  of  TAB"},
    {"channel_spacing", " Auswahl des Kanalabstandes mittels Taste SPACE oder TAB"},
    {"tone_system", " Tonreihen-Wahl mittels Taste SPACE oder TAB"},
    {"emergency_mode", " Modus des Notrufs mittels Taste SPACE oder TAB anwählen"},
    {"emergency_tone", " Eingabe 0 - 9,A - E und H - L - Leertaste löscht Toncode"},
    {"encoder_a", " Gebercode eingeben - Leertaste löscht Gebercode"},
    {"encoder_b", " Gebercode eingeben - Leertaste löscht Gebercode"},
    {"ack_mode", " Auswahl des Quittungsmodus mittels Taste SPACE oder TAB "},
    {"id_repeat", " Eingabe der Kenngeberwiederholzeit zwischen %d und %d"},
    {"ack_code", " Quittungscode eingeben - Leertaste löscht Quittungscode"},
    {"id_code", " Kenngebercode eingeben - Leertaste löscht Kenngebercode"},
    {"squelch_open_time", " Eingabe zwischen %d und %d  0=offener Betrieb  255=ohne Limit"},
    {"external_signal", " Keuze door toets SPACE of toets  TAB "},
    {"decoder_code", " Auswertercode eingeben - Leertaste löscht Auswertercode"},
    {"authorisation", " Keuze door toets SPACE of toets  TAB "},
    {"clear_tone", " Eingabe 0 - 9,A - E - Leertaste löscht Toncode"},
    {"collective_tone", " Eingabe 0 - 9,A - E - Leertaste löscht Toncode"},
    {"group_call_mode", " Gruppenrufmodus mittels Taste SPACE oder TAB anwählen"},
    {"status_upper", " Eingabe der oberen Statusgrenze zwischen %d und %d"},
    {"status_lower", " Eingabe der unteren Statusgrenze zwischen %d und %d"},
    {"preselect_status", " Vorwahlstatus zwischen %d und %d eingeben"},
    {"cold_start_channel", " Kaltstartkanal zwischen %d und %d eingeben"},
    {"tx_lead_time", " Sendervorlaufzeit zwischen %d und %d eingeben"},
    {"first_tone_a", " Tondauer zwischen %d und %d eingeben"},
    {"first_tone_b", " Tondauer zwischen %d und %d eingeben"},
    {"encoder_a_plus_b", " Keuze   mittels Taste SPACE oder TAB "},
    {"pause_a_b", " Tondauer zwischen %d und %d eingeben"},
    {"call_signal", " Keuze door toets SPACE of toets  TAB "},
    {"group_call_tone", " Eingabe 0 - 9,A - E und G "},
    {"special_tones", "Eingabe: %d-%d Hz"},
};

// The bounds of the two numbers the identification and administrative
// screens take.
constexpr int kPromNumberMax = 65535;
constexpr int kDeviceCountMax = 999;

std::string range_text(long lower, long upper) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%ld,%ld)", lower, upper);
  return buf;
}

// A prompt formatted with the two limits, cut to the row's width.
std::string with_limits(const char* utf8_format, int lower, int upper) {
  char buf[160];
  std::snprintf(buf, sizeof buf, cp437(utf8_format).c_str(), lower, upper);
  std::string s = buf;
  if (s.size() > kPromptRowWidth) s.resize(kPromptRowWidth);
  return s;
}

PromptRow row(const char* utf8_prompt) { return {cp437(utf8_prompt), ""}; }
PromptRow ranged(const char* utf8_prompt, int lower, int upper) {
  return {with_limits(utf8_prompt, lower, upper), range_text(lower, upper)};
}

// A number's row: its range from the byte table; choices and tone digits have none.
PromptRow option_row(const OptionPrompt& p) {
  const DeviceOptionField& f = device_option(p.key);
  if (!f.choices.empty() || f.hi <= f.lo) return row(p.prompt);
  return ranged(p.prompt, f.lo, f.hi);
}

}  // namespace

const PromptRow& FieldPromptTable::row(std::string_view name) const {
  const auto it = rows.find(name);
  if (it == rows.end()) throw InternalError("No prompt for " + std::string(name), "FieldPromptTable::row");
  return it->second;
}

PromptRow& FieldPromptTable::row(std::string_view name) {
  return const_cast<PromptRow&>(static_cast<const FieldPromptTable&>(*this).row(name));
}

FieldPromptTable build_field_prompts() {
  FieldPromptTable t;
  auto& r = t.rows;
  r["number"] = ranged(" Kanalnummer zwischen %d und %d eingeben", 0, kMaxChannelNumber);
  // The frequencies' rows come with the first band.
  r["tx_frequency"] = {};
  r["rx_frequency"] = {};
  r["tx_tone"] = row(" TSQ Geber anwählen  - Taste SPACE increment / Taste TAB decrement");
  r["rx_tone"] = row(" TSQ Auswerter anwählen  - Taste SPACE increment / Taste TAB decrement");

  for (const OptionPrompt& p : kOptionPrompts) r[std::string(p.key)] = option_row(p);

  r["prom_date"] = r["admin_date"] = row(" Huidige datum invoeren   ");
  r["prom_number"] = ranged(" Promnummer tussen %3d en %6d invoeren ", 0, kPromNumberMax);
  r["software_version"] = {};
  r["checksum"] = {};
  r["remarks"] = row(" Kommentaartekst       ");
  r["customer"] = row(" Naam van de klant invoeren      ");
  r["client"] = row(" Naam van de opdrachtgever invoeren     ");
  r["device_count"] = {cp437(" Aantal apparaten invoeren  "), range_text(0, kDeviceCountMax)};
  r["material"] = row(" Materiaal invoer    ");
  r["receiver_option"] = r["option_print"] = row(" Keuze door toets SPACE of TAB        ");
  r["according_to"] = row(" Alternatieve invoer ");
  r["made_by"] = row(" Naam en personeelsnummer invoeren ");
  return t;
}

void band_prompts(FieldPromptTable& table, std::int32_t lower, std::int32_t upper) {
  char buf[120];
  const char* formats[2] = {"TX Frequenx zwischen %d.%05d und %d.%05d MHz eingeben",
                            "RX Frequenx zwischen %d.%05d und %d.%05d MHz eingeben"};
  const char* names[2] = {"tx_frequency", "rx_frequency"};
  for (int k = 0; k < 2; ++k) {
    PromptRow& r = table.row(names[k]);
    std::snprintf(buf, sizeof buf, formats[k], static_cast<int>(lower / 100000), static_cast<int>(lower % 100000),
                  static_cast<int>(upper / 100000), static_cast<int>(upper % 100000));
    r.prompt = buf;
    r.range = range_text(lower, upper);
  }
}

}  // namespace vsk
