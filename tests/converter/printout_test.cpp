// The printout: placeholder formatting, the filled lines, unknown values,
// dates and the channel list.
#include <gtest/gtest.h>

#include "converter/line_format.h"
#include "converter/printout.h"
#include "converter/resources.h"
#include "fixtures.h"
#include "image/channel_block.h"
#include "model/cp437.h"

namespace vsk {
namespace {

using test::make_record;

TEST(LineFormat, Placeholders) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
  };
  const Case cases[] = {
      {"n=%.3d", {7LL}, "n=007"},
      {"%.3d", {1234LL}, "1234"},
      {"%.3d|%.1d", {-5LL, -1LL}, "-005|-1"},
      {"%.2x %.4x", {0x42LL, 0xABLL}, "42 00AB"},
      {"%.5s|", {std::string("abcdefg")}, "abcde|"},
      {"%.9s", {std::string("abc")}, "abc"},
      {"%s %d", {std::string("all of it"), 12LL}, "all of it 12"},
      {"100%%", {}, "100%"},
      {"%.2d and %.2d", {3LL}, "03 and %.2d"},        // no argument left
      {"%.1f %q %", {1LL}, "%.1f %q %"},              // not understood
      {"mode %.1d", {std::string("?0A")}, "mode ?0A"},  // a text in place of a number
      {"%.3s", {42LL}, "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_line(c.format, c.args), c.expected) << c.format;
}

TEST(LineFormat, HugePrecisionIsBounded) {
  const std::vector<FormatArg> args{1LL};
  EXPECT_LT(format_line("%.99999999999d", args).size(), 10000u);
}

class Printout : public ::testing::Test {
 protected:
  std::vector<std::string> print(const DataRecord& r) {
    std::vector<std::string> lines;
    EXPECT_TRUE(build_printout(r, builtin_printout(), "Contact text", lines).ok());
    return lines;
  }
  // Image byte m (768..1023) in the record.
  static std::uint8_t& at(DataRecord& r, std::size_t m) { return r[rec::of_image(m)]; }
};

// A text holding a line break of its own stays on its template line, and the
// text for the file is the lines joined.
TEST_F(Printout, LineBreakInATextStaysOnItsLine) {
  DataRecord r = make_record();
  test::put_text(r, rec::kCustomer, std::string("Line\nbreak", 11));  // and its zero
  const auto lines = print(r);
  ASSERT_EQ(lines.size(), kPrintoutTemplateLines - 1);  // no channels
  EXPECT_EQ(lines[6], "        Klant............: Line\nbreak");
  std::string text;
  ASSERT_TRUE(print_record(r, PrintoutTemplate(builtin_printout()), "Contact text", text).ok());
  EXPECT_EQ(text, join_crlf(lines));
}

TEST_F(Printout, TemplateIsShippedWithSeventyFiveLines) {
  EXPECT_EQ(split_lines(builtin_printout()).size(), kPrintoutTemplateLines);
  EXPECT_EQ(builtin_printout().substr(builtin_printout().size() - 2), "\r\n");
}

TEST_F(Printout, ReproducedRecord) {
  DataRecord r{};
  std::vector<std::uint8_t> image(kEpromSize, 0xFF);
  image[768] = 0x45, image[771] = 0x01, image[772] = 0x41, image[773] = 0x99, image[774] = 0;
  ASSERT_TRUE(record_from_image(image, test::make_reproduction(), r).ok());
  const auto lines = print(r);
  EXPECT_EQ(lines[0], "DELTRA.EXE - NOVRA               Versie 1.00" + std::string(18, ' ') + "Contact text");
  EXPECT_EQ(lines[66], lines[0]);
  EXPECT_EQ(lines[6], "        Klant............: Reproduced from binary data");
  EXPECT_EQ(lines[8], "        Aantal apparaten.: 001     Materiaal: Galvor Standard");
  EXPECT_EQ(lines[11], "        Datum: 05.10.26     Gemaakt door: Galvor Standard bin producer");
  EXPECT_EQ(lines[18], "                         : DISCLAIMER:");
  EXPECT_EQ(lines[21], "                         : I cannot be held responsible for any harm caused.");
  EXPECT_EQ(lines[26], "        Softwareversie  : 05");
  EXPECT_EQ(lines[29], "        Datum...........: 01.01.99");
  EXPECT_EQ(lines.size(), 74u);  // no channel: the list ends after line 73
}

TEST_F(Printout, AdministrativeDateMonthTen) {
  for (const char* stored : {"05.0:.98", "05.10.98"}) {
    DataRecord r = make_record();
    test::put_text(r, rec::kAdminDate, stored);
    EXPECT_EQ(print(r)[11].substr(0, 23), "        Datum: 05.10.98") << stored;
  }
}

TEST_F(Printout, ValuesOnTheirLines) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // image byte, value
    std::size_t line;
    std::string expected;  // a part of the line, CP437
  };
  const Case cases[] = {
      {"tone system 2", {{768, 0x80}}, 37, "Tonreihe:   CCIR  "},
      {"tone system 1", {{768, 0x40}}, 37, "Tonreihe: ZVEI II "},
      {"tone system 0", {{768, 0x00}}, 37, "Tonreihe:  ZVEI I "},
      {"cold start channel in hex", {{780, 0x17}}, 37, "Kaltstartkanal: 17"},
      {"status limit BCD", {{777, 0x42}, {778, 0x99}}, 60, "Untere Statusgrenze: 42                   Obere Statusgrenze: 99"},
      {"checksum upper-case hex", {{819, 0xAB}, {820, 0x0C}}, 27, "Checksum........: AB0C"},
      {"prom number", {{769, 0x01}, {770, 0x02}}, 28, "Promnr..........: 0258"},
      {"software version uses six bits", {{768, 0x12}}, 26, "Softwareversie  : 18"},
      {"group call mode and call signal", {{806, 0x84}}, 50, "Gruppenrufmodus: 2 "},
      {"call signal off", {{806, 0x84}}, 54, "Anrufsignal.: ohne Anrufton"},
      {"group call mode minus one", {{806, 0x01}}, 50, "Gruppenrufmodus: -1"},
      {"group call mode 0", {{806, 0x00}}, 50, "Gruppenrufmodus: 0 "},
      {"group call mode code 3", {{806, 0x03}}, 50, "Gruppenrufmodus: 3 "},
      {"group call mode code 5", {{806, 0x05}}, 50, "Gruppenrufmodus: 1 "},
      {"tone digits with F and V", {{790, 1}, {791, 15}, {792, 31}, {793, 29}, {794, 40}}, 43, "Geber A: 1FV--"},
      {"special tone digits", {{795, 18}, {796, 22}, {797, 16}, {798, 0}, {799, 14}}, 43, "Geber B: HL?0E"},
      {"band and display", {{774, 3}, {776, 1}}, 34, "Bereich: 70cm (440-470MHz)                Anzeige: Kanal"},
      {"band code 0", {{774, 0}}, 34, "Bereich:   2m (146-162MHz) "},
      {"band code 1", {{774, 1}}, 34, "Bereich:   2m (158-174MHz) "},
      {"band code 2", {{774, 2}}, 34, "Bereich:     4m (68-88MHz) "},
      {"band code 4", {{774, 4}}, 34, "Bereich: 70cm (400-440MHz) "},
      {"spacing 25 kHz", {{772, 0xC1}}, 36, "Kanalabstand: 25.0 kHz"},
      {"timers", {{782, 5}, {781, 120}, {783, 30}}, 35, "0005 s                   Sendezeitbegr: 120 s"},
      {"lead time in ms", {{783, 30}}, 36, "Sendervorlauf: 0300 ms"},
      {"emergency", {{816, 2}, {817, 12}}, 39, "Notrufmodus: mit Notton                   Notton: C"},
      {"acknowledgement", {{810, 3}, {811, 1}, {812, 2}, {813, 3}, {814, 4}, {815, 5}}, 57,
       "Quittung: 12345                           Quittungsmodus: +/-500"},
      {"off and on", {{807, 1}, {808, 0}}, 51, "Aussensignal: ein                         Autorisation: aus"},
      // Values without a text show "?" and the raw value, padded to the field.
      {"unknown band", {{774, 9}}, 34, "Bereich: ?09              "},
      {"unknown display", {{776, 7}}, 34, "Anzeige: ?07"},
      {"spacing code 0", {{772, 0x01}}, 36, "Kanalabstand: ?00  kHz"},
      {"unknown emergency mode", {{816, 5}}, 39, "Notrufmodus: ?05        "},
      {"unknown acknowledgement mode", {{810, 9}}, 57, "Quittungsmodus: ?09   "},
      {"unknown group call mode", {{806, 0x0A}}, 50, "Gruppenrufmodus: ?0A"},
      {"unknown off/on", {{775, 2}}, 53, "Atrismode: ?02"},
      {"tone system 3", {{768, 0xC0}}, 37, "Tonreihe: ?03    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRecord r = make_record();
    for (auto [m, v] : c.bytes) at(r, m) = v;
    const auto lines = print(r);
    EXPECT_NE(lines[c.line].find(c.expected), std::string::npos) << cp437_to_utf8(lines[c.line]);
  }
}

TEST_F(Printout, RecordBytesOutsideTheParameterBlock) {
  DataRecord r = make_record();
  r[rec::kReceiverOption] = 2;
  r[rec::kOptionPrint] = 6;
  r[rec::kEncoderAPlusB] = 1;
  r[rec::kPauseAB] = 25;
  r[rec::kFirstToneA] = 60, r[rec::kFirstToneB] = 7;
  const std::uint8_t tones[] = {0x05, 0x94, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x01, 0x00, 0x4C};
  std::copy(std::begin(tones), std::end(tones), r.begin() + rec::kSpecialTones);
  auto lines = print(r);
  EXPECT_EQ(lines[9], "        Hardware Optie...:  Geen toonontv.          Subaudio-Gever     ");
  EXPECT_NE(lines[44].find("Geber A+B: ja  " + std::string(27, ' ') + "Pause A-B: 0250 ms"), std::string::npos);
  EXPECT_NE(lines[42].find("1.Ton Geber A: 0600 ms                    1.Ton Geber B: 0070 ms"), std::string::npos);
  // 1428 = 5000000 / (2 * 1428); a zero word has no tone; words below 77 need five digits.
  EXPECT_EQ(lines[64], "        Sondertontabelle[Hz]: H = 1750 I = ? J = 2500 K = 2500000 L = 32894");

  r[rec::kReceiverOption] = 7;
  r[rec::kOptionPrint] = 200;
  lines = print(r);
  EXPECT_EQ(lines[9], "        Hardware Optie...: ?07                  ?C8                    ");
}

TEST_F(Printout, IdentificationDateUsesTheCenturyRule) {
  DataRecord r = make_record();
  at(r, 771) = 0x29, at(r, 772) = 0x42, at(r, 773) = 0x00;  // 29.02.2000, spacing bits set
  EXPECT_EQ(print(r)[29], "        Datum...........: 29.02.00");
}

TEST_F(Printout, DatesThatAreNoCalendarDateAreErrors) {
  struct Case {
    const char* name;
    const char* admin;
    std::uint8_t day, month, year;
  };
  const Case cases[] = {
      {"admin 31 February", "31.02.98", 0x01, 0x01, 0x98},
      {"admin 29 February 1951", "29.02.51", 0x01, 0x01, 0x98},
      {"admin letters", "ab.cd.ef", 0x01, 0x01, 0x98},
      {"admin month 13", "01.13.98", 0x01, 0x01, 0x98},
      {"ident day 32", "01.01.98", 0x32, 0x01, 0x98},
      {"ident month 0", "01.01.98", 0x01, 0x00, 0x98},
      {"ident 29 February 2001", "01.01.98", 0x29, 0x02, 0x01},
      {"ident non-BCD day", "01.01.98", 0xFF, 0x01, 0x98},
      {"ident non-BCD year", "01.01.98", 0x01, 0x01, 0xA0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRecord r = make_record();
    test::put_text(r, rec::kAdminDate, c.admin);
    at(r, 771) = c.day, at(r, 772) = c.month, at(r, 773) = c.year;
    std::vector<std::string> lines;
    EXPECT_EQ(build_printout(r, builtin_printout(), "", lines).reason, Reason::bad_date);
  }
}

// Writes a channel into slot `slot` for 70 cm 400-440 (band 3, code 4), or
// for the band given.
void put_channel(DataRecord& r, std::size_t slot, std::uint8_t number, std::int32_t f, int tx_tone, int rx_tone,
                 int band = 3, std::int32_t rx = 0) {
  ChannelEntry e;
  e.number = number;
  e.tx_frequency = f;
  e.rx_frequency = rx != 0 ? rx : f;
  e.tx_tone = static_cast<std::int16_t>(tx_tone);
  e.rx_tone = static_cast<std::int16_t>(rx_tone);
  std::span<std::uint8_t, 10> block(r.data() + rec::of_image(823 + 10 * slot), 10);
  ASSERT_EQ(encode_channel_block(e, band, block), StoreError::none);
  block[0] = static_cast<std::uint8_t>(number / 10 << 4 | number % 10);
}

// Each band is decoded by its own band code (byte 774): on the 2 m and 4 m
// bands the oscillator lies on the other side than on 70 cm, so a wrong band
// shows other frequencies.
TEST_F(Printout, ChannelLinesOfEachBand) {
  struct Case {
    int band;
    std::uint8_t code;
    std::int32_t tx, rx;
    const char* line;
  } cases[] = {
      {1, 0, 15501250, 15561250, "       5     155.01250      155.61250"},
      {2, 1, 16501250, 16441250, "       5     165.01250      164.41250"},
      // Nine characters of the frequency in MHz, whatever its size.
      {0, 2, 7801250, 7831250, "       5     78.012500      78.312500"},
      {4, 3, 45501250, 45001250, "       5     455.01250      450.01250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    DataRecord r = make_record();
    at(r, 774) = c.code;
    put_channel(r, 0, 5, c.tx, 0, 0, c.band, c.rx);
    const auto lines = print(r);
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_EQ(lines[74].substr(0, std::string_view(c.line).size()), c.line);
  }
}

TEST_F(Printout, ChannelList) {
  DataRecord r = make_record();
  put_channel(r, 0, 5, 43301250, 1, 0);
  put_channel(r, 1, 12, 41000000, 37, 20);
  put_channel(r, 2, 99, 40001250, 0, 37);
  const auto lines = print(r);
  ASSERT_EQ(lines.size(), 77u);
  EXPECT_EQ(lines[74], "       5     433.01250      433.01250     1 (67.0 Hz)           -      ");
  EXPECT_EQ(lines[75], "      12     410.00000      410.00000     37 (250.3 Hz)     20 (136.5 Hz)");
  EXPECT_EQ(lines[76], "      99     400.01250      400.01250           -           37 (250.3 Hz)");
}

TEST_F(Printout, ChannelListStopsAtTheFirstSlotWithoutAChannel) {
  DataRecord r = make_record();
  put_channel(r, 0, 1, 43301250, 0, 0);
  put_channel(r, 2, 3, 43301250, 0, 0);
  r[rec::of_image(823 + 10)] = 0x9A;
  EXPECT_EQ(print(r).size(), 75u);
}

TEST_F(Printout, ChannelOfAnUnknownBandOrToneShowsUnknown) {
  DataRecord r = make_record();
  put_channel(r, 0, 7, 43301250, 0, 0);
  at(r, 774) = 8;
  at(r, 829) = 0x10;  // transmit tone code outside the table
  const auto lines = print(r);
  ASSERT_EQ(lines.size(), 75u);
  EXPECT_EQ(lines[74].substr(0, 44), "       7     ?      ?     ?10" + std::string(15, ' '));
}

TEST_F(Printout, TemplateOfAnotherLengthIsRefused) {
  std::string shorter(builtin_printout());
  shorter.resize(shorter.rfind("\r\n", shorter.size() - 3) + 2);  // drop the last line
  std::vector<std::string> lines;
  EXPECT_EQ(build_printout(make_record(), shorter, "", lines).reason, Reason::printout_template);
  EXPECT_EQ(lines, split_lines(shorter));
  EXPECT_EQ(build_printout(make_record(), std::string(builtin_printout()) + "extra\r\n", "", lines).reason,
            Reason::printout_template);
}

TEST(PrintoutText, SplitAndJoin) {
  EXPECT_EQ(split_lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(split_lines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(join_crlf({"a", ""}), "a\r\n\r\n");
}

}  // namespace
}  // namespace vsk
