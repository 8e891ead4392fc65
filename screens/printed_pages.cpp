#include "screens/printed_pages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "image/channel_block.h"
#include "model/band_table.h"
#include "model/cp437.h"
#include "model/tone_systems.h"
#include "screens/base/bar_text.h"

namespace vsk {
namespace {

constexpr std::size_t kSentWidth = 80;
constexpr std::size_t kCentreWidth = 82;
constexpr std::string_view kLineEnd = "\n\r";
constexpr std::string_view kPageEnd = "\r\f";

using Texts = std::span<const std::string_view>;

constexpr std::string_view kReceiverOption[] = {"Toonsysteem  ZVEI", "Toonsysteem  CCIR", "Geen Toonontv.   "};
constexpr std::string_view kOptionPrint[] = {"  Zonderoptie-print    ", "Piloton-G/A            ",
                                             "Pilotton-G/A mit Notruf", "Notruf ohne Pilott.-G/A",
                                             "Notruf ohne Pilotton-G ", "Pilotton-G mit Notruf  ",
                                             "Pilotton-Geber         "};
constexpr std::string_view kSpacing[] = {"12.5 kHz", "20.0 kHz", "25.0 kHz"};
constexpr std::string_view kEmergencyMode[] = {"aus        ", "ohne Notton", "mit Notton "};
constexpr std::string_view kYesNo[] = {"nee ", " ja "};
constexpr std::string_view kGroupCallMode[] = {"0", "3", "2", "1"};
constexpr std::string_view kAckMode[] = {" aus  ", " ein  ", "+/-500"};

// The text of a choice value, blank-padded to `width`; `other` for a value
// without one.
std::string text_of(Texts texts, int value, std::string_view other, std::size_t width = 0) {
  if (value < 0 || static_cast<std::size_t>(value) >= texts.size()) return std::string(other);
  std::string text(texts[static_cast<std::size_t>(value)]);
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// printf's %Nd and %Nx.
std::string number(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}
std::string hex(unsigned value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*x", width, value);
  return buf;
}

// "dd.mm.yy" with the month counted from 00, shown counted from 01. A month
// that is no number is shown as stored.
std::string month_from_one(const std::string& date) {
  if (date.size() < 5) return date;
  const char hi = date[3];
  const char lo = date[4];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return date;
  const int month = (hi - '0') * 10 + (lo - '0') + 1;
  if (month > 99) return date;
  std::string shown = date;
  shown[3] = static_cast<char>('0' + month / 10);
  shown[4] = static_cast<char>('0' + month % 10);
  return shown;
}

std::string on_off(int v, std::string_view on, std::string_view off) { return std::string(v != 0 ? on : off); }

// The frequency in 10 Hz units as MHz with five decimals ("%3ld.%05ld").
std::string mhz(std::int32_t f) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%3ld.%05ld", static_cast<long>(f / 100000), static_cast<long>(f % 100000));
  return buf;
}

class Pages {
 public:
  // A line as formatted: its first 80 characters, then `ends` line ends.
  void line(std::string_view text, int ends = 1) {
    out_ += text.substr(0, kSentWidth);
    for (int i = 0; i < ends; ++i) out_ += kLineEnd;
  }
  // Trimmed and centred in 82 columns; the first 80 are sent.
  void centred(std::string_view text, int ends = 1) { line(centre_text(text, kCentreWidth), ends); }
  void raw(std::string_view bytes) { out_ += bytes; }
  void page_end() { out_ += kPageEnd; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

void page_header(Pages& p) {
  p.centred("VSK16 - NOVRA                    Versie  1.23          Elvar Pradimon Vintreck");
  p.centred(std::string(78, '='), 2);
}

void heading(Pages& p, std::string_view title, std::size_t rule) {
  p.centred(title);
  p.centred(std::string(rule, '-'), 2);
}

void admin_block(Pages& p, const AdminData& a) {
  const std::string pad = "      ";
  p.line("         Klant............: " + a.customer + pad);
  p.line("         Opdrachtgever....: " + a.client + pad);
  p.line("         Antal apparaten..: " + number(a.device_count, 3) + "        Materiaal:   " + a.material);
  p.line("         Hardware Optie:    " + text_of(kReceiverOption, a.receiver_option, "error") + "       " +
         text_of(kOptionPrint, a.option_print, "error"));
  p.line("         Nach.............: " + a.according_to + pad);
  p.line("         Datum: " + month_from_one(a.admin_date) + "     Gemaakt door:   " + a.made_by + "  ");
  p.line("         Opmerkingen......: " + a.remarks[0] + pad);
  for (std::size_t i = 1; i < a.remarks.size(); ++i) {
    p.line("                          : " + a.remarks[i] + pad, i + 1 == a.remarks.size() ? 2 : 1);
  }
}

void identification_block(Pages& p, const Identification& id) {
  p.line("         Softwareversie  : " + number(id.software_version, 1) + "       ");
  p.line("         Checksum........: " + hex(id.checksum, 4) + "      ");
  p.line("         Promnr..........: " + std::to_string(id.prom_number) + "       ");
  p.line("         Datum...........: " + month_from_one(id.prom_date) + "      ", 2);
}

// A framed line: "        │" and the content, which brings its own closing "│".
void framed(Pages& p, const std::string& content) { p.line("        " + cp437("│") + content); }

void frame_top(Pages& p, std::string_view utf8) { p.centred(cp437(utf8)); }
void frame_bottom(Pages& p, int ends = 1) {
  p.centred(cp437("└────────────────────────────────────────────────────────────────┘"), ends);
}

void device_options_block(Pages& p, const WorkingData& d) {
  const DeviceOptions& o = d.options;
  const std::string bar = cp437("│");
  p.line("         Bereich: " + text_of(kBandTexts, o.band, "error", 17) + "                Anzeige: " +
         (o.display_mode == 0 ? "Status " : "Kanal  "));
  p.line(cp437("         LS-Öffnungszeit: ") + number(o.squelch_open_time, 3) +
         " s                    Sendezeitbegr: " + number(o.tx_time_limit, 3) + " s");
  p.line("         Sendervorlauf: " + number(o.tx_lead_time, 4) + " ms                    Kanalabstand: " +
         text_of(kSpacing, o.channel_spacing, "error  ") + "    ");
  p.line("         Tonreihe: " + text_of(kToneSystemTexts, o.tone_system, "error  ", 11) +
         "                     Kaltstartkanal: " + number(o.cold_start_channel, 2));

  frame_top(p, "┌─────────────────────────────Notruf─────────────────────────────┐");
  const std::string emergency_tone = o.emergency_mode == 2 ? o.emergency_tone : "-";
  framed(p, "Notrufmodus: " + text_of(kEmergencyMode, o.emergency_mode, "error") + "                  Notton: " +
                emergency_tone + "             " + bar);
  frame_bottom(p);

  frame_top(p, "┌──────────────────────────────Geber─────────────────────────────┐");
  framed(p, "1.Ton Geber A: " + number(o.first_tone_a, 4) + " ms                    1.Ton Geber B: " +
                number(o.first_tone_b, 4) + " ms" + bar);
  framed(p, "Geber A: " + o.encoder_a + "                            Geber B: " + o.encoder_b + "        " + bar);
  framed(p, "Geber A+B: " + text_of(kYesNo, o.encoder_a_plus_b, " err") + "                           Pause A-B: " +
                number(o.pause_a_b, 4) + " ms    " + bar);
  frame_bottom(p);

  frame_top(p, "┌────────────────────────────Kenngeber───────────────────────────┐");
  framed(p, "Kenngeber: " + o.id_code + "                          KG wiederholen: " + number(o.id_repeat, 3) +
                " s " + bar);
  frame_bottom(p);

  frame_top(p, "┌────────────────────────────Auswerter───────────────────────────┐");
  framed(p, "Auswerter: " + o.decoder_code + "                          Gruppenrufmodus: " +
                text_of(kGroupCallMode, o.group_call_mode, "error") + "    " + bar);
  framed(p, "Aussensignal: " + on_off(o.external_signal, "ein", "aus") +
                "                         Autorisation: " + on_off(o.authorisation, "ein", "aus") + "     " + bar);
  framed(p, "Sammelruftonnr.: " + o.collective_tone + "                        Loeschtonnr.: " + o.clear_tone +
                "       " + bar);
  framed(p, "Gruppenruftonnr.: " + d.group_call_tone + "                       Atrismode: " +
                on_off(o.atris_mode, "ein ", "aus ") + "       " + bar);
  framed(p, "Anrufsignal.: " + on_off(o.call_signal, "mit Anrufton ", "ohne Anrufton") +
                "                                     " + bar);
  frame_bottom(p);

  frame_top(p, "┌────────────────────────────Quittung────────────────────────────┐");
  const bool unused_code = o.ack_mode == 0 || o.ack_mode == 2;
  framed(p, "Quittung: " + (unused_code ? std::string("-----") : o.ack_code) +
                "                           Quittungsmodus: " + text_of(kAckMode, o.ack_mode, " ein  ") + bar);
  frame_bottom(p);

  frame_top(p, "┌─────────────────────────────Status─────────────────────────────┐");
  framed(p, "Untere Statusgrenze: " + number(o.status_lower, 2) + "                   Obere Statusgrenze: " +
                number(o.status_upper, 2) + bar);
  framed(p, "Vorwahlstatus: " + number(o.preselect_status, 2) +
                "                                               " + bar);
  frame_bottom(p, 2);

  const SpecialTones& t = d.special_tones;
  p.line("         Sondertontabelle[Hz]: H = " + number(t[0], 4) + " I = " + number(t[1], 4) + " J = " +
             number(t[2], 4) + " K = " + number(t[3], 4) + " L = " + number(t[4], 4) + " ",
         0);
}

void channel_block(Pages& p, const ChannelTable& channels) {
  p.line("     Kanal-   TX-Frequenz    RX-Frequenz    TSQ-Geber    TSQ-Auswerter     ");
  p.line("      nr.       [MHZ]          [MHz]                                       ");
  for (const ChannelEntry& c : channels) {
    if (c.number == kEmptyChannel) break;
    p.line("       " + number(c.number, 2) + "     " + mhz(c.tx_frequency) + "      " + mhz(c.rx_frequency) + "    " +
           printed_tone_text(c.tx_tone) + "  " + printed_tone_text(c.rx_tone) + "  ");
  }
}

}  // namespace

std::string printed_tone_text(int tone) {
  if (tone == 0) return "      -       ";
  if (tone < 1 || tone > kCtcssToneCount) return "error";
  return editor_ctcss_text(tone) + " ";
}

void mark_unused_ack_code(WorkingData& data) {
  if (data.options.ack_mode == 0 || data.options.ack_mode == 2) data.options.ack_code = "-----";
}

std::string printed_pages(const WorkingData& data) {
  Pages p;
  p.raw("\x1b@");
  page_header(p);
  heading(p, "Administrative Data ", 20);
  admin_block(p, data.admin);
  heading(p, "Identificatie-parameters", 24);
  identification_block(p, data.identification);
  heading(p, "Apparaatafhankelijke opties", 27);
  device_options_block(p, data);
  p.page_end();
  page_header(p);
  heading(p, "Kanalen", 7);
  channel_block(p, data.channels);
  p.page_end();
  return p.take();
}

}  // namespace vsk
