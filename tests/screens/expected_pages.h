#pragma once
// The printed pages built the plain way, with printf from the printed line
// formats (UTF-8 here, code page 437 on paper): what the printer must get.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "model/cp437.h"
#include "model/working_data.h"

namespace vsk::test {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

inline std::string f(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// UTF-8 of a CP437 working text, for printf.
inline std::string u(const std::string& cp437_text) { return cp437_to_utf8(cp437_text); }
inline const char* c(const std::string& s) { return s.c_str(); }

// The expected bytes, built the plain way.
struct Paper {
  std::string bytes = "\x1b@";
  void line(const std::string& utf8, int ends = 1) {
    bytes += cp437(utf8).substr(0, 80);
    for (int i = 0; i < ends; ++i) bytes += "\x0a\x0d";
  }
  void centred(const std::string& utf8, int ends = 1) {
    std::string t = cp437(utf8);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    std::string s = t.size() < 82 ? std::string((82 - t.size()) / 2, ' ') + t : t;
    s.resize(std::max<std::size_t>(s.size(), 82), ' ');
    line(cp437_to_utf8(s), ends);
  }
  void page_end() { bytes += "\x0d\x0c"; }
  void header() {
    centred("VSK16 - NOVRA                    Versie  1.23          Elvar Pradimon Vintreck");
    centred(std::string(78, '='), 2);
  }
};

inline const char* const kBandText[] = {" 4m (68-88MHz)   ", " 2m (146-162MHz) ", " 2m (158-174MHz) ", "70cm (400-440MHz)",
                                 "70cm (440-470MHz)"};
inline const char* const kReceiverText[] = {"Toonsysteem  ZVEI", "Toonsysteem  CCIR", "Geen Toonontv.   "};
inline const char* const kOptionPrintText[] = {"  Zonderoptie-print    ", "Piloton-G/A            ", "Pilotton-G/A mit Notruf",
                                        "Notruf ohne Pilott.-G/A", "Notruf ohne Pilotton-G ", "Pilotton-G mit Notruf  ",
                                        "Pilotton-Geber         "};
inline const char* const kSpacingText[] = {"12.5 kHz", "20.0 kHz", "25.0 kHz"};
inline const char* const kToneSystemText[] = {"ZVEI I     ", "ZVEI II    ", "CCIR       ", "ZVEI II erw"};
inline const char* const kEmergencyText[] = {"aus        ", "ohne Notton", "mit Notton "};
inline const char* const kGroupCallText[] = {"0", "3", "2", "1"};
inline const char* const kAckModeText[] = {" aus  ", " ein  ", "+/-500"};
// The 37 tones as the channel form lists them.
inline const double kTones[] = {67.0,  71.9,  74.4,  77.0,  79.9,  82.5,  85.5,  88.5,  91.5,  94.8,  100.0, 103.5, 107.2,
                         110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 162.2, 167.9,
                         173.8, 179.9, 186.2, 192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3};

template <std::size_t N>
const char* pick(const char* const (&texts)[N], int v, const char* other) {
  return v >= 0 && v < static_cast<int>(N) ? texts[v] : other;
}

inline std::string tone_text(int t) {
  if (t == 0) return "      -       ";
  if (t < 1 || t > 37) return "error";
  return f("%2d (%5.1f Hz) ", t, kTones[t - 1]);
}

inline std::string plus_month(std::string date) {
  const int m = (date[3] - '0') * 10 + (date[4] - '0') + 1;
  date[3] = static_cast<char>('0' + m / 10);
  date[4] = static_cast<char>('0' + m % 10);
  return date;
}

inline std::string expected_pages(const WorkingData& d) {
  Paper p;
  const auto& a = d.admin;
  const auto& id = d.identification;
  const auto& o = d.options;
  p.header();
  p.centred("Administrative Data ");
  p.centred(std::string(20, '-'), 2);
  p.line(f("         Klant............: %s      ", c(u(a.customer))));
  p.line(f("         Opdrachtgever....: %s      ", c(u(a.client))));
  p.line(f("         Antal apparaten..: %3d        Materiaal:   %s", a.device_count, c(u(a.material))));
  p.line(f("         Hardware Optie:    %s       %s", pick(kReceiverText, a.receiver_option, "error"),
           pick(kOptionPrintText, a.option_print, "error")));
  p.line(f("         Nach.............: %s      ", c(u(a.according_to))));
  p.line(f("         Datum: %s     Gemaakt door:   %s  ", c(plus_month(a.admin_date)), c(u(a.made_by))));
  p.line(f("         Opmerkingen......: %s      ", c(u(a.remarks[0]))));
  for (int i = 1; i < 10; ++i) p.line(f("                          : %s      ", c(u(a.remarks[i]))), i == 9 ? 2 : 1);

  p.centred("Identificatie-parameters");
  p.centred(std::string(24, '-'), 2);
  p.line(f("         Softwareversie  : %d       ", id.software_version));
  p.line(f("         Checksum........: %4x      ", id.checksum));
  p.line(f("         Promnr..........: %d       ", id.prom_number));
  p.line(f("         Datum...........: %s      ", c(plus_month(id.prom_date))), 2);

  p.centred("Apparaatafhankelijke opties");
  p.centred(std::string(27, '-'), 2);
  const auto close_box = [&](int ends = 1) {
    p.centred("└────────────────────────────────────────────────────────────────┘", ends);
  };
  p.line(f("         Bereich: %s                Anzeige: %s", pick(kBandText, o.band, "error"),
           o.display_mode == 0 ? "Status " : "Kanal  "));
  p.line(f("         LS-Öffnungszeit: %3d s                    Sendezeitbegr: %3d s", o.squelch_open_time,
           o.tx_time_limit));
  p.line(f("         Sendervorlauf: %4d ms                    Kanalabstand: %s    ", o.tx_lead_time,
           pick(kSpacingText, o.channel_spacing, "error  ")));
  p.line(f("         Tonreihe: %s                     Kaltstartkanal: %2d", pick(kToneSystemText, o.tone_system, "error  "),
           o.cold_start_channel));
  p.centred("┌─────────────────────────────Notruf─────────────────────────────┐");
  p.line(f("        │Notrufmodus: %s                  Notton: %s             │", pick(kEmergencyText, o.emergency_mode, "error"),
           o.emergency_mode == 2 ? c(o.emergency_tone) : "-"));
  close_box();
  p.centred("┌──────────────────────────────Geber─────────────────────────────┐");
  p.line(f("        │1.Ton Geber A: %4d ms                    1.Ton Geber B: %4d ms│", o.first_tone_a, o.first_tone_b));
  p.line(f("        │Geber A: %s                            Geber B: %s        │", c(o.encoder_a), c(o.encoder_b)));
  p.line(f("        │Geber A+B: %s                           Pause A-B: %4d ms    │",
           o.encoder_a_plus_b == 0 ? "nee " : o.encoder_a_plus_b == 1 ? " ja " : " err", o.pause_a_b));
  close_box();
  p.centred("┌────────────────────────────Kenngeber───────────────────────────┐");
  p.line(f("        │Kenngeber: %s                          KG wiederholen: %3d s │", c(o.id_code), o.id_repeat));
  close_box();
  p.centred("┌────────────────────────────Auswerter───────────────────────────┐");
  p.line(f("        │Auswerter: %s                          Gruppenrufmodus: %s    │", c(o.decoder_code),
           pick(kGroupCallText, o.group_call_mode, "error")));
  p.line(f("        │Aussensignal: %s                         Autorisation: %s     │", o.external_signal ? "ein" : "aus",
           o.authorisation ? "ein" : "aus"));
  p.line(f("        │Sammelruftonnr.: %s                        Loeschtonnr.: %s       │", c(o.collective_tone),
           c(o.clear_tone)));
  p.line(f("        │Gruppenruftonnr.: %s                       Atrismode: %s       │", c(d.group_call_tone),
           o.atris_mode ? "ein " : "aus "));
  p.line(f("        │Anrufsignal.: %s                                     │", o.call_signal ? "mit Anrufton " : "ohne Anrufton"));
  close_box();
  p.centred("┌────────────────────────────Quittung────────────────────────────┐");
  p.line(f("        │Quittung: %s                           Quittungsmodus: %s│",
           o.ack_mode == 0 || o.ack_mode == 2 ? "-----" : c(o.ack_code), pick(kAckModeText, o.ack_mode, " ein  ")));
  close_box();
  p.centred("┌─────────────────────────────Status─────────────────────────────┐");
  p.line(f("        │Untere Statusgrenze: %2d                   Obere Statusgrenze: %2d│", o.status_lower, o.status_upper));
  p.line(f("        │Vorwahlstatus: %2d                                               │", o.preselect_status));
  close_box(2);
  const auto& t = d.special_tones;
  p.line(f("         Sondertontabelle[Hz]: H = %4d I = %4d J = %4d K = %4d L = %4d ", t[0], t[1], t[2], t[3], t[4]), 0);
  p.page_end();

  p.header();
  p.centred("Kanalen");
  p.centred(std::string(7, '-'), 2);
  p.line("     Kanal-   TX-Frequenz    RX-Frequenz    TSQ-Geber    TSQ-Auswerter     ");
  p.line("      nr.       [MHZ]          [MHz]                                       ");
  for (const auto& ch : d.channels) {
    if (ch.number == kEmptyChannel) break;
    p.line(f("       %2d     %3ld.%05ld      %3ld.%05ld    %s  %s  ", ch.number, long{ch.tx_frequency / 100000},
             long{ch.tx_frequency % 100000}, long{ch.rx_frequency / 100000}, long{ch.rx_frequency % 100000},
             c(tone_text(ch.tx_tone)), c(tone_text(ch.rx_tone))));
  }
  p.page_end();
  return p.bytes;
}

#pragma GCC diagnostic pop

}  // namespace vsk::test
