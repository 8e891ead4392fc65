// A channel table built in the real vaskor: a band chosen at start-up,
// channels typed and stepped with F7 past the rows the window shows, the
// hint window, a burn into the simulated programmer, and the real vsk
// reading back the channel blocks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "e2e/vaskor_fixture.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFormTitle = "Invoer van kanalen";
constexpr int kFirstEntryRow = 9;

// "146.03750" for 14603750.
std::string mhz(long frequency) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%3ld.%05ld", frequency / 100000, frequency % 100000);
  return buf;
}

// Start screen; on the band screen " 2m (146-162MHz)"; main menu; Edit item 4.
PtyScreen& to_channel_form(VaskorRun& run) {
  auto& s = run.start();
  EXPECT_TRUE(s.wait_for_text("Willekeurige toets drukken voor start")) << s.screen_text();
  s.send(" ");
  EXPECT_TRUE(s.wait_for_texts({"Frequentie  :", "4m (68-88MHz)", kBandScreenPrompt})) << s.screen_text();
  s.send(" ");
  EXPECT_TRUE(s.wait_for_text("2m (146-162MHz)")) << s.screen_text();
  s.send(keys::kEnter);
  EXPECT_TRUE(s.wait_for_texts({"Hoofdmenu", " 5.Programma stoppen"})) << s.screen_text();
  s.send("1");
  EXPECT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("4");
  EXPECT_TRUE(s.wait_for_texts({kFormTitle, "Kanalnummer zwischen 0 und 99 eingeben", "F9 = Bandgrenzen"}))
      << s.screen_text();
  return s;
}

// The channel number and the two frequencies a window row shows.
bool row_shows(PtyScreen& s, int row, const std::string& number, const std::string& tx, const std::string& rx) {
  const std::string text = s.row_text(kFirstEntryRow + row);
  return text.find("│ " + number + "    │  " + tx + "  │  " + rx + "  │") != std::string::npos;
}

TEST(VaskorChannels, TypedAndSteppedChannelsReachTheEprom) {
  VaskorRun run;
  const fs::path folder = run.dir.path();
  auto& s = to_channel_form(run);
  // The band data file of the band chosen: one channel at its default.
  ASSERT_TRUE(s.wait_until([&] { return row_shows(s, 0, " 1", "155.00000", "155.00000"); })) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("ESC = Invoer beindigen  F1 = Hulp.........   F2 = Sorteren. / Packen"));

  // Row 1: typed digits; the receive frequency follows; a tone.
  s.send(keys::kDown);
  s.send("5");
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("TX Frequenx zwischen 146.00000 und 162.00000 MHz eingeben")) << s.screen_text();
  s.send("146025");
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_until([&] { return row_shows(s, 1, " 5", "146.02500", "146.02500"); })) << s.screen_text();
  s.send(keys::kEnter);
  s.send("  ");
  ASSERT_TRUE(s.wait_for_text("2 ( 71.9 Hz)")) << s.screen_text();

  // Rows 2 to 11 with F7, each a 12.5 kHz step above the row before; from
  // the bottom row Down scrolls the window.
  long tx = 14602500;
  for (int entry = 2; entry <= 11; ++entry) {
    tx += 1250;
    s.send(keys::kDown);
    s.send(keys::kHome);
    s.send(std::to_string(10 + entry));
    s.send(keys::kEnter);
    s.send(keys::kF7);
    s.send(keys::kEnter);
    const int row = entry <= 9 ? entry : 9;
    ASSERT_TRUE(s.wait_until([&] { return row_shows(s, row, std::to_string(10 + entry), mhz(tx), mhz(tx)); }))
        << entry << "\n" << s.screen_text();
  }
  // Entries 2..11 shown now: entries above the window and below it.
  ASSERT_TRUE(s.wait_until([&] {
    return row_shows(s, 0, "12", mhz(14603750), mhz(14603750)) &&
           s.row_text(kFirstEntryRow).find("▲") != std::string::npos &&
           s.row_text(kFirstEntryRow + 9).find("▼") != std::string::npos;
  })) << s.screen_text();
  // PgDn to the last entries, PgUp back to the first. The screen may arrive
  // in pieces: wait for the whole window.
  s.send(keys::kPageDown);
  ASSERT_TRUE(s.wait_until([&] {
    return row_shows(s, 0, "20", mhz(tx - 1250), mhz(tx - 1250)) && row_shows(s, 1, "21", mhz(tx), mhz(tx)) &&
           row_shows(s, 9, "--", "---.-----", "---.-----") &&
           s.row_text(kFirstEntryRow + 9).find("▼") == std::string::npos &&
           s.row_text(kFirstEntryRow).find("▲") != std::string::npos;
  })) << s.screen_text();
  s.send(keys::kPageUp);
  s.send(keys::kPageUp);
  ASSERT_TRUE(s.wait_until([&] { return row_shows(s, 0, " 1", "155.00000", "155.00000"); })) << s.screen_text();

  // Leaving: packed; the cold-start channel 0 is missing, the first channel takes its place.
  ASSERT_TRUE(s.press_escape([&] { return s.screen_contains("Hinweise"); })) << s.screen_text();
  EXPECT_TRUE(s.wait_for_texts({"In den Geräteoptionen wurde Kaltstartkanal 1 eingetragen !", "Beliebige Taste drücken"}))
      << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text_gone("Hinweise")) << s.screen_text();
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();

  // Burn into the simulated programmer.
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(" 5.Freq.band"); })) << s.screen_text();
  s.send("3");
  ASSERT_TRUE(s.wait_for_text("inschakelen en kiezen !")) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(" 3. Eprom lezen")) << s.screen_text();
  s.send("2");
  ASSERT_TRUE(s.wait_for_text(" Programmering klaar")) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.press_escape([&] { return s.screen_contains(" 5.Programma stoppen"); })) << s.screen_text();
  s.send("5");
  ASSERT_TRUE(s.wait_for_text("Wilt U het programma verlaten?")) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_EQ(s.wait_exit(), 0);

  // What the EPROM holds, as vsk reads it.
  const auto read = test::run_vsk({"read", "-o", "read.bin"}, folder);
  ASSERT_EQ(read.status, 0) << read.err;
  const auto show = test::run_vsk({"show", "read.bin", "--json"}, folder);
  ASSERT_EQ(show.status, 0) << show.err;
  const auto set = nlohmann::json::parse(show.out);
  EXPECT_EQ(set["band"], "2m-146-162");
  EXPECT_EQ(set["cold_start_channel"], 1);
  const auto& channels = set["channels"];
  ASSERT_EQ(channels.size(), 12u) << show.out;
  auto expect_channel = [&](std::size_t i, int number, const std::string& f, int tx_tone) {
    EXPECT_EQ(channels[i]["number"], number) << i;
    EXPECT_EQ(channels[i]["tx_frequency"], f) << i;
    EXPECT_EQ(channels[i]["rx_frequency"], f) << i;
    EXPECT_EQ(channels[i]["tx_tone"], tx_tone) << i;
    EXPECT_EQ(channels[i]["rx_tone"], 0) << i;
  };
  expect_channel(0, 1, "155.00000", 0);
  expect_channel(1, 5, "146.02500", 2);
  for (int entry = 2; entry <= 11; ++entry)
    expect_channel(static_cast<std::size_t>(entry), 10 + entry, mhz(14602500 + (entry - 1) * 1250), 0);
}

TEST(VaskorChannels, AnotherBandFromTheEditMenuBringsItsOwnTable) {
  VaskorRun run;
  auto& s = to_channel_form(run);
  // A channel of the 2 m band, then the band question.
  s.send(keys::kDown);
  s.send("7");
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(kFirstEntryRow + 1).find("│  7    │") != std::string::npos; }))
      << s.screen_text();
  // Cold-start channel 0 is missing: the hint names channel 1.
  ASSERT_TRUE(s.press_escape([&] { return s.screen_contains("Hinweise"); })) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text_gone("Hinweise")) << s.screen_text();
  s.send("5");
  // The whole warning shows in its box.
  ASSERT_TRUE(s.wait_for_texts({"Het kiezen van een andere band wist alle ingevoerde data......", "Verder"}))
      << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_texts({"Frequentie  :", "2m (146-162MHz)"})) << s.screen_text();
  s.send("\t\t");  // TAB twice: back to 70cm (440-470MHz)
  ASSERT_TRUE(s.wait_for_text("70cm (440-470MHz)")) << s.screen_text();
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("4");
  ASSERT_TRUE(s.wait_for_text(kFormTitle)) << s.screen_text();
  // The band data file of 70 cm: its one channel at 455 MHz, channel 7 gone.
  ASSERT_TRUE(s.wait_until([&] { return row_shows(s, 0, " 1", "455.00000", "455.00000"); })) << s.screen_text();
  EXPECT_TRUE(s.wait_until([&] { return row_shows(s, 1, "--", "---.-----", "---.-----"); })) << s.screen_text();
  s.send(keys::kRight);
  EXPECT_TRUE(s.wait_for_text("TX Frequenx zwischen 440.00000 und 470.00000 MHz eingeben")) << s.screen_text();
}

}  // namespace
}  // namespace vsk::e2e
