// The channel entry form as a whole: its frame, the window over the table,
// F2, F9, leaving, and the cold-start check after it.
#include "screens/channel_form.h"

#include <gtest/gtest.h>

#include "model/cp437.h"
#include "screens/channel_form_fixture.h"

namespace vsk {
namespace {

using testing::ChannelFormTest;
using testing::WatchedTerminal;

// An 80-column row of blanks with texts placed at their columns (UTF-8 in, UTF-8 out).
std::string placed(std::initializer_list<std::pair<int, std::string>> parts) {
  std::vector<std::string> cells(80, " ");
  for (const auto& [col, text] : parts) {
    int c = col;
    for (std::size_t i = 0; i < text.size(); ++c) {
      std::size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      cells[static_cast<std::size_t>(c)] = text.substr(i, n);
      i += n;
    }
  }
  std::string row;
  for (const auto& c : cells) row += c;
  return row;
}

std::string times(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

std::string column_line(const std::string& cross) {
  return "├" + times("─", 10) + cross + times("─", 13) + cross + times("─", 13) + cross + times("─", 15) + cross +
         times("─", 15) + cross + times("─", 7) + "╢";
}

TEST_F(ChannelFormTest, FrameRowsAsLaidOut) {
  fill(1, 1);
  run();
  const auto& rows = term.seen.front().rows;
  EXPECT_EQ(rows[3], "┌" + times("─", 78) + "╖");
  EXPECT_EQ(rows[4], placed({{0, "│"}, {31, "Invoer van kanalen"}, {79, "║"}}));
  EXPECT_EQ(rows[5], column_line("┬"));
  EXPECT_EQ(rows[6], placed({{0, "│   Kanaal │"}, {18, "TX"}, {25, "│"}, {32, "RX"}, {39, "│"}, {46, "TSQ"},
                             {55, "│"}, {62, "TSQ"}, {71, "│       ║"}}));
  EXPECT_EQ(rows[7], "│    nr.   │   Frequenz  │   Frequenz  │     Geber     │   Auswerter   │       ║");
  EXPECT_EQ(rows[8], column_line("┼"));
  // The first entry row: its five fields between the column lines.
  EXPECT_EQ(rows[9], placed({{0, "│"}, {3, "│"}, {5, " 1"}, {11, "│"}, {14, "155.00000"}, {25, "│"}, {28, "155.00000"},
                             {39, "│"}, {47, "-"}, {55, "│"}, {63, "-"}, {71, "│       ║"}}));
  EXPECT_EQ(rows[10], placed({{0, "│"}, {3, "│"}, {5, "--"}, {11, "│"}, {14, "---.-----"}, {25, "│"},
                              {28, "---.-----"}, {39, "│"}, {47, "-"}, {55, "│"}, {63, "-"}, {71, "│       ║"}}));
  EXPECT_EQ(rows[18].substr(0, std::string("│ ▼│").size()), "│ ▼│");  // entries below the window
  EXPECT_EQ(rows[19], column_line("┴"));
  EXPECT_EQ(rows[20], placed({{0, "│ Kanalnummer zwischen 0 und 99 eingeben"}, {79, "║"}}));
  EXPECT_EQ(rows[21], "├" + times("─", 78) + "╢");  // on the help bar's top edge
  EXPECT_NE(rows[22].find("ESC = Invoer beindigen  F1 = Hulp.........   F2 = Sorteren. / Packen"), std::string::npos);
  EXPECT_NE(rows[23].find("F7 = Frequentie omhoog.   F8 = Frequentie omlaag.  F9 = Bandgrenzen"), std::string::npos);
  // Colours: frame, marks and prompt line in the border colour, the fields in theirs.
  const auto& a = term.seen.front().attrs;
  EXPECT_EQ(a[4][31], 0x1F);
  EXPECT_EQ(a[18][2], 0x1F);
  EXPECT_EQ(a[20][5], 0x1F);
  EXPECT_EQ(a[20][78], 0x1F);
  EXPECT_EQ(a[9][5], 0x7E);   // the current field
  EXPECT_EQ(a[9][14], 0x1B);  // another field
  EXPECT_EQ(a[9][17], 0x1B);  // its fixed point too
}

TEST_F(ChannelFormTest, FortyThreeRowsShowAllTwentyEntries) {
  WatchedTerminal tall{43, 80};
  Screen tall_screen{tall};
  ShellContext tall_shell{tall_screen, data, feedback};
  tall_shell.prompts = shell.prompts;
  fill(20);
  tall.push_keys({keys::kPgDn, keys::kEsc});
  run_channel_form(tall_shell);
  ASSERT_EQ(tall.seen.size(), 2u);
  const auto& rows = tall.seen[1].rows;
  for (int r = 0; r < 20; ++r)
    EXPECT_EQ(ChannelFormTest::utf8_cut(rows[static_cast<std::size_t>(9 + r)], 0, 7),
              "│  │ " + std::to_string(10 + r))
        << r;
  // Below the entries the body goes on without the scroll line; no marks.
  EXPECT_EQ(ChannelFormTest::utf8_cut(rows[29], 0, 12), "│          │");
  EXPECT_EQ(rows[37], column_line("┴"));
  EXPECT_EQ(ChannelFormTest::utf8_cut(rows[38], 0, 12), "│ Kanalnumme");
  EXPECT_EQ(rows[39], "├" + times("─", 78) + "╢");
  EXPECT_EQ(tall.seen[0].rows, tall.seen[1].rows);  // PgDn did nothing
  EXPECT_EQ(channel_form_rows(25), 10);
  EXPECT_EQ(channel_form_rows(43), 20);
  EXPECT_EQ(channel_form_rows(30), 15);
}

// The numbers of the ten window rows as shown.
std::vector<std::string> window_numbers(const ChannelFormTest& t, const WatchedTerminal::Snapshot& s) {
  std::vector<std::string> n;
  for (int r = 0; r < 10; ++r) n.push_back(t.number_at(s, r));
  return n;
}

std::vector<std::string> numbers_from(int first) {
  std::vector<std::string> n;
  for (int i = 0; i < 10; ++i) n.push_back(std::to_string(10 + first + i));
  return n;
}

std::string marks(const WatchedTerminal::Snapshot& s) {
  return ChannelFormTest::utf8_cut(s.rows[9], 2, 1) + ChannelFormTest::utf8_cut(s.rows[18], 2, 1);
}

TEST_F(ChannelFormTest, PageDownAndUpWithTwentyEntries) {
  fill(20);  // numbers 10..29: entry i shows 10 + i
  keys({keys::kPgDn, keys::kPgDn, keys::kPgDn, keys::kPgUp, keys::kPgUp});
  run();
  const auto& s = term.seen;
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(window_numbers(*this, s[0]), numbers_from(0));
  EXPECT_EQ(marks(s[0]), " ▼");
  EXPECT_EQ(window_numbers(*this, s[1]), numbers_from(9));  // by N - 1 = 9
  EXPECT_EQ(marks(s[1]), "▲▼");
  EXPECT_EQ(window_numbers(*this, s[2]), numbers_from(10));  // clamped at entry 19
  EXPECT_EQ(marks(s[2]), "▲ ");
  EXPECT_EQ(window_numbers(*this, s[3]), numbers_from(10));  // nothing below
  EXPECT_EQ(window_numbers(*this, s[4]), numbers_from(1));
  EXPECT_EQ(window_numbers(*this, s[5]), numbers_from(0));   // clamped at entry 0
  EXPECT_EQ(marks(s[5]), " ▼");
}

TEST_F(ChannelFormTest, ArrowsPastTheWindowScrollByOneAndEditTheEntryShown) {
  fill(20);
  keys({keys::kCtrlEnd, keys::kDown, keys::kDown});  // bottom row, then entries 1..10, 2..11
  keys({keys::kSpace});                              // entry 11 is marked for deletion
  keys({keys::kCtrlHome, keys::kUp});                // top row, then entries 1..10
  keys({keys::kSpace, '9', '9'});                    // entry 1 becomes 99
  run();
  const auto& s = term.seen;
  EXPECT_EQ(window_numbers(*this, s[2]), numbers_from(1));
  EXPECT_EQ(window_numbers(*this, s[3]), numbers_from(2));
  EXPECT_EQ(window_numbers(*this, s[6]), numbers_from(1));
  // 10, 12..29 and 99, sorted on leaving; 21 (entry 11) is gone.
  std::vector<int> expected = {10};
  for (int n = 12; n <= 29; ++n)
    if (n != 21) expected.push_back(n);
  expected.push_back(99);
  EXPECT_EQ(numbers(), expected);
}

TEST_F(ChannelFormTest, ReturnOnTheLastFieldScrollsUntilTheLastEntry) {
  fill(20);
  keys({keys::kCtrlPgDn});  // entries 10..19, the bottom row
  keys({keys::kEnd, keys::kEnter, keys::kCtrlPgUp, keys::kCtrlEnd, keys::kEnd, keys::kEnter});
  run();
  const auto& s = term.seen;
  EXPECT_EQ(window_numbers(*this, s[1]), numbers_from(10));
  // At entry 19 Return on the last field stays.
  EXPECT_EQ(window_numbers(*this, s[3]), numbers_from(10));
  EXPECT_EQ(window_numbers(*this, s[4]), numbers_from(0));
  // From the top Return on the bottom row's last field scrolls by one, onto the
  // row's channel number.
  EXPECT_EQ(window_numbers(*this, s[7]), numbers_from(1));
  EXPECT_NE(prompt_seen(s[7]).find("Kanalnummer zwischen"), std::string::npos);
  EXPECT_EQ(s[7].attrs[18][5], 0x7E);
}

TEST_F(ChannelFormTest, ARefusedFieldStopsTheScroll) {
  fill(20);
  keys({keys::kRight, keys::kSpace, '1', '4', '5', keys::kPgDn});  // 145 MHz lies below band 1
  keys({keys::kSpace, keys::kPgDn});                               // dashes always pass
  run();
  EXPECT_TRUE(term.ever_showed(" Illegaler Wert!"));
  const auto& s = term.seen;
  EXPECT_EQ(window_numbers(*this, s[s.size() - 2]), numbers_from(0));
  EXPECT_EQ(window_numbers(*this, s.back()), numbers_from(9));
}

TEST_F(ChannelFormTest, F2PacksAfterTheCheckAndGoesBackToTheFirstEntry) {
  fill(12, 40, -2);  // 40, 38, ..., 18: in reverse order
  keys({keys::kPgDn, keys::kRight, keys::kSpace});  // TX of entry 9 (channel 22)
  type("14");        // half entered: 14 MHz lies outside the band
  keys({keys::kF2});
  keys({keys::kSpace});  // after the refusal: dashes, then F2 packs
  keys({keys::kF2});
  run();
  const auto& s = term.seen;
  // Refused: nothing packed, the window stays.
  EXPECT_TRUE(term.ever_showed(" Illegaler Wert!"));
  EXPECT_EQ(number_at(s[s.size() - 3], 0), "22");
  EXPECT_EQ(number_at(s[s.size() - 3], 2), "18");
  // Packed: the entry without a transmit frequency is gone, the rest sorted,
  // the window back at the first entry.
  EXPECT_EQ(number_at(s.back(), 0), "18");
  EXPECT_EQ(number_at(s.back(), 9), "38");
  EXPECT_EQ(marks(s.back()), " ▼");
  EXPECT_EQ(numbers(), (std::vector<int>{18, 20, 24, 26, 28, 30, 32, 34, 36, 38, 40}));
}

TEST_F(ChannelFormTest, F2AcceptsAHalfEnteredValidField) {
  fill(2, 9, -5);  // 9, 4
  keys({keys::kDown, keys::kRight, keys::kSpace});
  type("1501");  // 150.10000: valid as it stands
  keys({keys::kF2});
  run();
  EXPECT_FALSE(term.ever_showed(" Illegaler Wert!"));
  EXPECT_EQ(tx_at(last_seen(), 0), "150.10000");  // channel 4 now on top
  EXPECT_EQ(number_at(last_seen(), 0), " 4");
  EXPECT_EQ(data.channels[0].tx_frequency, 15010000);
}

TEST_F(ChannelFormTest, LeavingKeepsTheEditsAndPacks) {
  fill(3, 1);  // 1, 2, 3
  keys({keys::kDown, keys::kSpace});                  // 2 marked for deletion
  keys({keys::kDown, keys::kSpace, '0', keys::kRight});  // 3 -> 0
  run();
  EXPECT_EQ(numbers(), (std::vector<int>{0, 1}));
  EXPECT_EQ(data.channels[2], ChannelEntry{});
  // The screen under the form comes back.
  EXPECT_FALSE(term.showing("Invoer van kanalen"));
}

TEST_F(ChannelFormTest, EscapeWithARefusedFieldStaysInTheForm) {
  fill(1, 1);
  keys({keys::kRight, keys::kSpace, '1', '4', '5', keys::kEsc});  // refused on leaving
  keys({keys::kSpace});
  run();
  EXPECT_EQ(term.times_showing(" Illegaler Wert!"), 1);
  EXPECT_EQ(data.channels[0], ChannelEntry{});  // TX cleared: packed away
}

TEST_F(ChannelFormTest, F1HelpsOnTheColumn) {
  fill(2, 1);
  keys({keys::kF1, keys::kEnd, keys::kF1, keys::kDown, keys::kLeft, keys::kLeft, keys::kLeft, keys::kF1});
  run();
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{1, 1}, {1, 5}, {1, 2}}));
}

TEST_F(ChannelFormTest, F1ShowsTheShippedTextOfTheColumnAndOfTheF9Menu) {
  use_shipped_help();
  fill(1, 1);
  keys({keys::kRight, keys::kF1, keys::kEsc});                       // TX
  keys({keys::kRight, keys::kRight, keys::kF1, keys::kEsc});          // TSQ Geber
  keys({keys::kF9, keys::kDown, keys::kF1, keys::kEsc, keys::kEsc, keys::kEnter});  // on "erweitern", then Zurück
  run();
  EXPECT_TRUE(term.ever_showed("Na een nieuwe zendfrequentie krijgt een lege ontvangfrequentie dezelfde"));
  EXPECT_TRUE(term.ever_showed("De subtoon (CTCSS) die het apparaat op dit kanaal bij het zenden"));
  // The F9 box asks for the chapter's general text on every line.
  EXPECT_TRUE(term.ever_showed("Bandgrenzen erweitern   de band wordt aan beide kanten verruimd"));
}

TEST_F(ChannelFormTest, F9WidensTheLimitsAndSaysSo) {
  fill(1, 1);
  keys({keys::kRight, keys::kF9, keys::kEsc, keys::kDown, keys::kEnter, keys::kSpace});
  run();
  EXPECT_TRUE(term.ever_showed("Bandgrenzen ändern. Bitte Wählen Sie aus."));  // whole: the box is wide enough
  EXPECT_TRUE(term.ever_showed("Bandgrenzen erweitern"));
  EXPECT_TRUE(term.ever_showed("Kiezen met cursor     Starten met RETURN"));
  EXPECT_TRUE(term.ever_showed("Achtung! Für die Einhaltung der HF-Parameter"));
  // ESC in the menu asks again: the box was seen at both keys after it.
  EXPECT_EQ(term.times_showing("Bandgrenzen ändern."), 3);
  const auto& s = last_seen();
  EXPECT_NE(prompt_seen(s).find("TX Frequenx zwischen 143.00000 und 165.00000 MHz eingeben"), std::string::npos);
  EXPECT_NE(s.rows[22].find("ESC = Stoppen invoer    F1 = Helpfunctie     F2 = Sortieren / Packen"),
            std::string::npos);
  EXPECT_NE(s.rows[23].find("F7 = Frequenz Inkrement   F8 = Frequenz Dekrement  F9 = Bandgrenzen"),
            std::string::npos);
  EXPECT_EQ(s.rows[21], "├" + times("─", 78) + "╢");  // the form drawn again over the bar's edge
  EXPECT_EQ(data.bands.working[1].lower_limit, 14300000);
  EXPECT_EQ(data.bands.working[1].upper_limit, 16500000);
}

TEST_F(ChannelFormTest, F9StandardAndBack) {
  fill(1, 1);
  keys({keys::kRight, keys::kF9, keys::kDown, keys::kEnter, keys::kSpace, keys::kF9, keys::kDown, keys::kDown,
        keys::kEnter, keys::kF9, keys::kEnter});
  run();
  EXPECT_NE(prompt_seen(last_seen()).find("TX Frequenx zwischen 146.00000 und 162.00000 MHz eingeben"),
            std::string::npos);
  EXPECT_EQ(data.bands.working[1], kStandardBandTable[1]);
  // The warning only after "erweitern".
  EXPECT_EQ(term.times_showing("Achtung! Für die Einhaltung"), 1);
}

// A frequency stored under the widened limits stays when they are back to
// standard: the field can be passed over unchanged, and only a new value is
// tested against the limits.
TEST_F(ChannelFormTest, AFrequencyKeptFromWiderLimitsCanBePassedOverUnchanged) {
  fill(2, 1);
  data.channels[1].tx_frequency = data.channels[1].rx_frequency = 0;
  keys({keys::kDown, keys::kRight, keys::kF9, keys::kDown, keys::kEnter, keys::kSpace});  // entry 2, TX; widened
  type("14500000");  // TX and the RX it suggests, on to RX
  keys({keys::kF9, keys::kDown, keys::kDown, keys::kEnter});  // standard again
  keys({keys::kLeft, keys::kRight, keys::kLeft});           // over RX and TX, unchanged
  run();
  EXPECT_FALSE(term.ever_showed("Illegaler Wert!"));
  EXPECT_EQ(data.bands.working[1], kStandardBandTable[1]);
  EXPECT_EQ(data.channels[1].tx_frequency, 14500000);
  EXPECT_EQ(data.channels[1].rx_frequency, 14500000);

  // Changed, the value is tested against the limits there are now.
  term.seen.clear();
  keys({keys::kDown, keys::kRight, keys::kSpace});
  type("14400000");
  keys({keys::kSpace});  // ends the message's wait and clears the field
  run();
  EXPECT_TRUE(term.ever_showed("Illegaler Wert!"));
  EXPECT_EQ(data.channels[1].tx_frequency, 0);
}

TEST_F(ChannelFormTest, TheHintWindowFollowsLeaving) {
  data.options.cold_start_channel = 5;
  fill(2, 3, 6);  // 3, 9
  keys({keys::kEsc, keys::kSpace});  // leaving, and the key for the hint window
  channel_entry_screen(shell);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(data.options.cold_start_channel, 3);
  EXPECT_TRUE(term.ever_showed("In den Geräteoptionen wurde Kaltstartkanal 3 eingetragen !"));
  EXPECT_TRUE(term.ever_showed("Hinweise"));
  // Over the window the help bar names no key of the form, which does nothing there.
  const auto& hint = last_seen().rows;
  EXPECT_NE(hint[22].find("Druk op een willekeurige toets...."), std::string::npos) << hint[22];
  EXPECT_EQ(hint[23].find("F9"), std::string::npos) << hint[23];
  EXPECT_EQ(hint[22].find("F2"), std::string::npos) << hint[22];
}

TEST_F(ChannelFormTest, AnEmptyTableGetsItsColdStartChannelAfterLeaving) {
  data.options.cold_start_channel = 0;
  term.push_keys({keys::kEsc, keys::kSpace});
  channel_entry_screen(shell);
  EXPECT_TRUE(term.ever_showed("Kaltstartkanal 0 wurde generiert!"));
  EXPECT_EQ(numbers(), (std::vector<int>{0}));
  EXPECT_EQ(data.channels[0].tx_frequency, 15500000);  // the band's default, not its lower limit
}

}  // namespace
}  // namespace vsk
