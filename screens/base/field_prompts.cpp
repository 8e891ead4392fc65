#include "screens/base/field_prompts.h"

#include <cstdio>

#include "model/channel_check.h"
#include "model/cp437.h"

namespace vsk {
namespace {

// A row formatted with one number, cut to its width as the fixed rows are.
std::string with_number(const char* utf8_format, long n, std::size_t width) {
  char buf[160];
  std::snprintf(buf, sizeof buf, cp437(utf8_format).c_str(), n);
  std::string s = buf;
  if (s.size() > width) s.resize(width);
  return s;
}

PromptRow row(const char* utf8_prompt, const char* range = "") { return {cp437(utf8_prompt), range}; }

}  // namespace

FieldPromptTable build_field_prompts() {
  FieldPromptTable t;
  char c0[100];
  std::snprintf(c0, sizeof c0, " Kanalnummer zwischen %d und %d eingeben", 0, kMaxChannelNumber);
  t.channel[0] = {c0, with_number("(0,%d)", kMaxChannelNumber, range_row_width)};
  t.channel[3] = row(" TSQ Geber anwählen  - Taste SPACE increment / Taste TAB decrement");
  t.channel[4] = row(" TSQ Auswerter anwählen  - Taste SPACE increment / Taste TAB decrement");

  auto& d = t.device_options;
  d[0] = {with_number(" Sendezeitbegrenzung zwischen 0 und %d  0=kein Senden, 255=ohne Limit", 255, prompt_row_width),
          with_number("(0,%d)", 255, range_row_width)};
  d[1] = row(" Atrismode mittels Taste SPACE oder TAB anwählen");
  d[2] = row(" Modus der Anzeige mittels Taste SPACE oder TAB anwählen");
  d[3] = row(" Bereiks keuze met de toets SPACE  of  TAB");
  d[4] = row(" Auswahl des Kanalabstandes mittels Taste SPACE oder TAB");
  d[5] = row(" Tonreihen-Wahl mittels Taste SPACE oder TAB");
  d[6] = row(" Modus des Notrufs mittels Taste SPACE oder TAB anwählen");
  d[7] = row(" Eingabe 0 - 9,A - E und H - L - Leertaste löscht Toncode");
  d[8] = row(" Gebercode eingeben - Leertaste löscht Gebercode");
  d[9] = row(" Gebercode eingeben - Leertaste löscht Gebercode");
  d[10] = row(" Auswahl des Quittungsmodus mittels Taste SPACE oder TAB ");
  d[11] = row(" Eingabe der Kenngeberwiederholzeit zwischen 0 und 255", "(0,255)");
  d[12] = row(" Quittungscode eingeben - Leertaste löscht Quittungscode");
  d[13] = row(" Kenngebercode eingeben - Leertaste löscht Kenngebercode");
  d[14] = {with_number(" Eingabe zwischen 0 und %d  0=offener Betrieb  255=ohne Limit", 255, prompt_row_width),
           "(0,255)"};
  d[15] = row(" Keuze door toets SPACE of toets  TAB ");
  d[16] = row(" Auswertercode eingeben - Leertaste löscht Auswertercode");
  d[17] = row(" Keuze door toets SPACE of toets  TAB ");
  d[18] = row(" Eingabe 0 - 9,A - E - Leertaste löscht Toncode");
  d[19] = row(" Eingabe 0 - 9,A - E - Leertaste löscht Toncode");
  d[20] = row(" Gruppenrufmodus mittels Taste SPACE oder TAB anwählen");
  d[21] = {with_number(" Eingabe der oberen Statusgrenze zwischen 0 und %d", 99, prompt_row_width), "(0,99)"};
  d[22] = {with_number(" Eingabe der unteren Statusgrenze zwischen 0 und %d", 99, prompt_row_width), "(0,99)"};
  d[23] = {with_number(" Vorwahlstatus zwischen 0 und %d eingeben", 99, prompt_row_width), "(0,99)"};
  d[24] = {with_number(" Kaltstartkanal zwischen 0 und %d eingeben", 99, prompt_row_width), "(0,99)"};
  d[25] = row(" Sendervorlaufzeit zwischen 0 und 2550 eingeben", "(0,2550)");
  d[26] = row(" Tondauer zwischen 10 und 2550 eingeben", "(10,2550)");
  d[27] = row(" Tondauer zwischen 10 und 2550 eingeben", "(10,2550)");
  d[28] = row(" Keuze   mittels Taste SPACE oder TAB ");
  d[29] = row(" Tondauer zwischen 10 und 2550 eingeben", "(10,2550)");
  d[30] = row(" Keuze door toets SPACE of toets  TAB ");

  auto& i = t.identification;
  i[0] = row(" Huidige datum invoeren   ");
  i[1] = row(" Promnummer tussen   0 en  65535 invoeren ", "(0,65535)");
  i[4] = row(" Kommentaartekst       ");
  t.customer = row(" Naam van de klant invoeren      ");
  t.client = row(" Naam van de opdrachtgever invoeren     ");
  t.device_count = row(" Aantal apparaten invoeren  ", "(0,999)");
  t.material = row(" Materiaal invoer    ");
  t.hardware_options = row(" Keuze door toets SPACE of TAB        ");
  t.alternative = row(" Alternatieve invoer ");
  t.programmer = row(" Naam en personeelsnummer invoeren ");
  t.group_call_tone = row(" Eingabe 0 - 9,A - E und G ");
  return t;
}

void band_prompts(FieldPromptTable& table, std::int32_t lower, std::int32_t upper) {
  char buf[120];
  const char* formats[2] = {"TX Frequenx zwischen %d.%05d und %d.%05d MHz eingeben",
                            "RX Frequenx zwischen %d.%05d und %d.%05d MHz eingeben"};
  for (int k = 0; k < 2; ++k) {
    PromptRow& r = table.channel[static_cast<std::size_t>(1 + k)];
    std::snprintf(buf, sizeof buf, formats[k], static_cast<int>(lower / 100000), static_cast<int>(lower % 100000),
                  static_cast<int>(upper / 100000), static_cast<int>(upper % 100000));
    r.prompt = buf;
    std::snprintf(buf, sizeof buf, "(%ld,%ld)", static_cast<long>(lower), static_cast<long>(upper));
    r.range = buf;
  }
}

}  // namespace vsk
