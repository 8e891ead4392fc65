// The printed pages, byte for byte, against pages built here with printf from
// the printed line formats (UTF-8 here, code page 437 on paper).
#include "screens/printed_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "model/cp437.h"

namespace vsk {
namespace {

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

std::string f(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// UTF-8 of a CP437 working text, for printf.
std::string u(const std::string& cp437_text) { return cp437_to_utf8(cp437_text); }
const char* c(const std::string& s) { return s.c_str(); }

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

const char* const kBandText[] = {" 4m (68-88MHz)   ", " 2m (146-162MHz) ", " 2m (158-174MHz) ", "70cm (400-440MHz)",
                                 "70cm (440-470MHz)"};
const char* const kReceiverText[] = {"Toonsysteem  ZVEI", "Toonsysteem  CCIR", "Geen Toonontv.   "};
const char* const kOptionPrintText[] = {"  Zonderoptie-print    ", "Piloton-G/A            ", "Pilotton-G/A mit Notruf",
                                        "Notruf ohne Pilott.-G/A", "Notruf ohne Pilotton-G ", "Pilotton-G mit Notruf  ",
                                        "Pilotton-Geber         "};
const char* const kSpacingText[] = {"12.5 kHz", "20.0 kHz", "25.0 kHz"};
const char* const kToneSystemText[] = {"ZVEI I     ", "ZVEI II    ", "CCIR       ", "ZVEI II erw"};
const char* const kEmergencyText[] = {"aus        ", "ohne Notton", "mit Notton "};
const char* const kGroupCallText[] = {"0", "3", "2", "1"};
const char* const kAckModeText[] = {" aus  ", " ein  ", "+/-500"};
// The 37 tones as the channel form lists them.
const double kTones[] = {67.0,  71.9,  74.4,  77.0,  79.9,  82.5,  85.5,  88.5,  91.5,  94.8,  100.0, 103.5, 107.2,
                         110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 162.2, 167.9,
                         173.8, 179.9, 186.2, 192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3};

template <std::size_t N>
const char* pick(const char* const (&texts)[N], int v, const char* other) {
  return v >= 0 && v < static_cast<int>(N) ? texts[v] : other;
}

std::string tone_text(int t) {
  if (t == 0) return "      -       ";
  if (t < 1 || t > 37) return "error";
  return f("%2d (%5.1f Hz) ", t, kTones[t - 1]);
}

std::string plus_month(std::string date) {
  const int m = (date[3] - '0') * 10 + (date[4] - '0') + 1;
  date[3] = static_cast<char>('0' + m / 10);
  date[4] = static_cast<char>('0' + m % 10);
  return date;
}

std::string expected_pages(const WorkingData& d) {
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

std::string padded(std::string_view utf8, std::size_t width) {
  std::string s = cp437(utf8);
  s.resize(width, ' ');
  return s;
}

// A parameter set with a value other than the default nearly everywhere.
WorkingData full_set() {
  WorkingData d;
  auto& a = d.admin;
  a.customer = padded("Stadtwerke Müller", kCustomerWidth);
  a.client = padded("Funkdienst Nord", kClientWidth);
  a.device_count = 12;
  a.material = padded("Kabel 3m", kMaterialWidth);
  a.receiver_option = 1;
  a.option_print = 5;
  a.according_to = padded("Auftrag 4711", kAccordingToWidth);
  a.admin_date = "05.09.95";
  a.made_by = padded("J. de Vries", kMadeByWidth);
  for (std::size_t i = 0; i < a.remarks.size(); ++i) a.remarks[i] = padded("Bemerkung " + std::to_string(i + 1), 50);
  auto& id = d.identification;
  id.software_version = 2;
  id.checksum = 0x0a3f;
  id.prom_number = 40000;
  id.prom_date = "31.11.23";
  auto& o = d.options;
  o.band = 1;
  o.display_mode = 1;
  o.squelch_open_time = 5;
  o.tx_time_limit = 180;
  o.tx_lead_time = 140;
  o.channel_spacing = 2;
  o.tone_system = 2;
  o.cold_start_channel = 3;
  o.emergency_mode = 2;
  o.emergency_tone = "E";
  o.first_tone_a = 600;
  o.first_tone_b = 1000;
  o.encoder_a = "12345";
  o.encoder_b = "2E4V6";
  o.encoder_a_plus_b = 1;
  o.pause_a_b = 70;
  o.id_code = "54321";
  o.id_repeat = 30;
  o.decoder_code = "13579";
  o.group_call_mode = 2;
  o.external_signal = 1;
  o.authorisation = 0;
  o.collective_tone = "B";
  o.clear_tone = "A";
  d.group_call_tone = "G";
  o.atris_mode = 1;
  o.call_signal = 0;
  o.ack_mode = 1;
  o.ack_code = "67890";
  o.status_lower = 2;
  o.status_upper = 15;
  o.preselect_status = 7;
  d.special_tones = {1750, 2135, 1000, 900, 4500};
  const ChannelEntry channels[] = {
      {1, 14601250, 14601250, 0, 0, 1},  {2, 14650000, 15250000, 1, 37, 1}, {7, 16199750, 16199750, 5, 7, 0},
      {12, 14800000, 14800000, 12, 1, 1}, {99, 15000000, 14600000, 36, 0, 1},
  };
  std::copy(std::begin(channels), std::end(channels), d.channels.begin());
  return d;
}

// The printed lines of a page, without their line ends (for spot checks).
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (;;) {
    const auto end = bytes.find("\n\r", at);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(PrintedPages, FullParameterSetMatchesBothPagesByteForByte) {
  const WorkingData d = full_set();
  const std::string printed = printed_pages(d);
  EXPECT_EQ(printed, expected_pages(d));
  // Two pages, each closed by CR FF; the reset first.
  EXPECT_EQ(printed.substr(0, 2), "\x1b@");
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\f");
  EXPECT_NE(printed.find("\r\f"), printed.size() - 2);
}

TEST(PrintedPages, BoxCharactersAndUmlautsGoOutAsCodePage437) {
  const std::string printed = printed_pages(full_set());
  EXPECT_NE(printed.find("\xda\xc4\xc4"), std::string::npos);                 // ┌──
  EXPECT_NE(printed.find("        \xb3Notrufmodus"), std::string::npos);     // │
  EXPECT_NE(printed.find("LS-\x99" "ffnungszeit"), std::string::npos);        // Ö
  EXPECT_NE(printed.find("M\x81ller"), std::string::npos);                    // ü
  EXPECT_EQ(printed.find('\xe2'), std::string::npos);                         // no UTF-8 lead byte
}

TEST(PrintedPages, FramesStandAtColumnEightUnderTheFramedLines) {
  const auto lines = lines_of(printed_pages(full_set()));
  int frames = 0;
  for (const auto& l : lines) {
    if (l.find('\xda') != std::string::npos || l.find('\xc0') != std::string::npos) {
      ++frames;
      EXPECT_EQ(l.find_first_not_of(' '), 8u) << cp437_to_utf8(l);
      EXPECT_EQ(l.size(), 80u);
    }
  }
  EXPECT_EQ(frames, 12);
}

TEST(PrintedPages, LongCustomerIsCutAtColumn80) {
  WorkingData d = full_set();
  d.admin.customer = std::string(46, 'K') + "WXYZ";
  const auto lines = lines_of(printed_pages(d));
  const auto it = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.find("Klant") != l.npos; });
  ASSERT_NE(it, lines.end());
  // 28 + 50 + 6 = 84 characters formatted; the first 80 go out.
  EXPECT_EQ(*it, "         Klant............: " + std::string(46, 'K') + "WXYZ  ");
  EXPECT_EQ(printed_pages(d), expected_pages(d));
}

TEST(PrintedPages, DatesShowTheMonthCountedFromOne) {
  const auto lines = lines_of(printed_pages(full_set()));
  auto has = [&](std::string_view s) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(s) != l.npos; });
  };
  EXPECT_TRUE(has("         Datum: 05.10.95     Gemaakt door:   J. de Vries"));
  EXPECT_TRUE(has("         Datum...........: 31.12.23      "));
  EXPECT_TRUE(has("         Promnr..........: 40000       "));
  EXPECT_TRUE(has("         Checksum........:  a3f      "));
}

TEST(PrintedPages, EmptyChannelTablePrintsOnlyTheHeadings) {
  WorkingData d = full_set();
  for (auto& ch : d.channels) ch = ChannelEntry{};
  const std::string printed = printed_pages(d);
  EXPECT_EQ(printed, expected_pages(d));
  const auto page2 = printed.substr(printed.find("\r\f") + 2);
  const auto lines = lines_of(page2);
  // Header, its rule, a blank line, "Kanalen", its rule, a blank line, the two column headings.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7].substr(0, 16), "      nr.       ");
  EXPECT_EQ(page2.substr(page2.size() - 4), "\n\r\r\f");
}

TEST(PrintedPages, ChannelTableStopsAtTheFirstEmptyEntryAndAfterTwenty) {
  WorkingData d = full_set();
  d.channels[2].number = kEmptyChannel;
  EXPECT_EQ(printed_pages(d), expected_pages(d));
  EXPECT_EQ(printed_pages(d).find("       12     148.00000"), std::string::npos);
  for (int i = 0; i < kChannelCount; ++i) d.channels[i] = {static_cast<std::int16_t>(i), 14600000 + i * 1250, 14600000, 0, 0, 1};
  EXPECT_EQ(printed_pages(d), expected_pages(d));
  EXPECT_NE(printed_pages(d).find("       19     146.23750      146.00000"), std::string::npos);
}

TEST(PrintedPages, ToneTextsOfTheChannelTable) {
  EXPECT_EQ(printed_tone_text(0), "      -       ");
  EXPECT_EQ(printed_tone_text(1), " 1 ( 67.0 Hz) ");
  EXPECT_EQ(printed_tone_text(5), " 5 ( 79.9 Hz) ");
  EXPECT_EQ(printed_tone_text(7), " 7 ( 85.5 Hz) ");
  EXPECT_EQ(printed_tone_text(11), "11 (100.0 Hz) ");
  EXPECT_EQ(printed_tone_text(37), "37 (250.3 Hz) ");
  EXPECT_EQ(printed_tone_text(38), "error");
  EXPECT_EQ(printed_tone_text(-1), "error");
}

// Each choice value through its text, including values without one.
TEST(PrintedPages, ChoiceValuesAndTheirTextsIncludingUnknownValues) {
  struct Case {
    const char* name;
    void (*set)(WorkingData&);
    const char* shown;
  };
  const Case cases[] = {
      {"band 0", [](WorkingData& d) { d.options.band = 0; }, "Bereich:  4m (68-88MHz)   "},
      {"band 4", [](WorkingData& d) { d.options.band = 4; }, "Bereich: 70cm (440-470MHz)"},
      {"band 7", [](WorkingData& d) { d.options.band = 7; }, "Bereich: error      "},
      {"display 0", [](WorkingData& d) { d.options.display_mode = 0; }, "Anzeige: Status "},
      {"display 9", [](WorkingData& d) { d.options.display_mode = 9; }, "Anzeige: Kanal  "},
      {"spacing 0", [](WorkingData& d) { d.options.channel_spacing = 0; }, "Kanalabstand: 12.5 kHz    "},
      {"spacing 3", [](WorkingData& d) { d.options.channel_spacing = 3; }, "Kanalabstand: error      "},
      {"tone system 3", [](WorkingData& d) { d.options.tone_system = 3; }, "Tonreihe: ZVEI II erw   "},
      {"emergency 1", [](WorkingData& d) { d.options.emergency_mode = 1; }, "ohne Notton                  Notton: -"},
      {"emergency 0", [](WorkingData& d) { d.options.emergency_mode = 0; }, "aus                          Notton: -"},
      {"a+b 2", [](WorkingData& d) { d.options.encoder_a_plus_b = 2; }, "Geber A+B:  err   "},
      {"group call 3", [](WorkingData& d) { d.options.group_call_mode = 3; }, "Gruppenrufmodus: 1    "},
      {"group call 4", [](WorkingData& d) { d.options.group_call_mode = 4; }, "Gruppenrufmodus: error    "},
      {"ack 3", [](WorkingData& d) { d.options.ack_mode = 3; }, "Quittung: 67890                           Quittungsmodus:  ein  "},
      {"receiver 3", [](WorkingData& d) { d.admin.receiver_option = 3; }, "Hardware Optie:    error       "},
      {"option print 7", [](WorkingData& d) { d.admin.option_print = 7; }, "Toonsysteem  CCIR       error"},
  };
  for (const auto& k : cases) {
    WorkingData d = full_set();
    k.set(d);
    const std::string printed = printed_pages(d);
    EXPECT_EQ(printed, expected_pages(d)) << k.name;
    EXPECT_NE(printed.find(k.shown), std::string::npos) << k.name;
  }
}

TEST(PrintedPages, AcknowledgementCodeIsDashedForModesZeroAndTwo) {
  for (int mode : {0, 1, 2}) {
    WorkingData d = full_set();
    d.options.ack_mode = static_cast<std::int16_t>(mode);
    const std::string printed = printed_pages(d);
    EXPECT_EQ(printed, expected_pages(d)) << mode;
    const bool dashed = printed.find("Quittung: -----") != std::string::npos;
    EXPECT_EQ(dashed, mode != 1) << mode;
    mark_unused_ack_code(d);
    EXPECT_EQ(d.options.ack_code, mode == 1 ? "67890" : "-----") << mode;
  }
}

}  // namespace
}  // namespace vsk
