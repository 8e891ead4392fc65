// The printed pages, byte for byte, against pages built with printf from the
// printed line formats (expected_pages.h).
#include "screens/printed_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/cp437.h"
#include "screens/expected_pages.h"

namespace vsk {
namespace {

using test::expected_pages;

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
