// The real vaskor burns, reads and prints on the demo folder, and the real
// vsk checks what it burnt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/vaskor_fixture.h"
#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "screens/expected_pages.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMainMenu = "Bewerken van parameters";

// Start screen, band screen, main menu; then main menu item 3 and "Verder".
PtyScreen& to_eprom_menu(VaskorRun& run, const std::string& folder, const char* title) {
  auto& s = *(run.screen = std::make_unique<PtyScreen>(
                  LaunchOptions{vaskor_binary().string(), {}, folder, 25, 80, {}}));
  EXPECT_TRUE(to_main_menu(s)) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text(kMainMenu)) << s.screen_text();
  s.send("3");
  EXPECT_TRUE(s.wait_for_text("inschakelen en kiezen !")) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  EXPECT_TRUE(s.wait_for_texts({title, " 3. Eprom lezen"})) << s.screen_text();
  return s;
}

// Out of the EPROM menu and out of the program.
void leave(PtyScreen& s) {
  ASSERT_TRUE(s.press_escape([&] { return s.screen_contains(" 5.Programma stoppen"); })) << s.screen_text();
  s.send("5");
  ASSERT_TRUE(s.wait_for_text("Wilt U het programma verlaten?")) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
}

// What `vsk build --bin` makes of the demo's start-up parameter set (the band
// data file of band 0).
std::string built_image(const fs::path& folder) {
  const auto json = test::run_vsk({"show", "hdata4.nvr", "--json"}, folder);
  EXPECT_EQ(json.status, 0) << json.err;
  {
    std::ofstream out(folder / "set.json");
    out << json.out;
  }
  const auto build = test::run_vsk({"build", "set.json", "--bin", "built.bin"}, folder);
  EXPECT_EQ(build.status, 0) << build.err;
  return test::slurp(folder / "built.bin");
}

TEST(VaskorEprom, BurnIntoTheSerialSimulatorMatchesVskBuildThenReadsBack) {
  VaskorRun run;
  const fs::path folder = run.dir.path();
  auto& s = to_eprom_menu(run, folder, "EPROM Menu voor PGS49 en PROM1000");
  EXPECT_TRUE(s.screen_contains("Poort : sim (simulator)")) << s.screen_text();
  s.send("2");
  ASSERT_TRUE(s.wait_for_text(" Programmering klaar")) << s.screen_text();
  EXPECT_TRUE(s.screen_contains(" Adres  :  fff")) << s.screen_text();
  s.send(" ");
  leave(s);

  const auto read = test::run_vsk({"read", "-o", "read.bin"}, folder);
  ASSERT_EQ(read.status, 0) << read.err;
  const std::string image = test::slurp(folder / "read.bin");
  ASSERT_EQ(image.size(), 4096u);
  EXPECT_TRUE(image == built_image(folder)) << "the burnt EPROM differs from vsk build --bin";

  // Read back in the editor.
  auto& again = to_eprom_menu(run, folder, "EPROM Menu voor PGS49 en PROM1000");
  again.send("3");
  ASSERT_TRUE(again.wait_for_text(" Lezen klaar..... ")) << again.screen_text();
  again.send(" ");
  // A second burn meets the programmed EPROM.
  again.send("2");
  ASSERT_TRUE(again.wait_for_text("Fout : Eprom niet leeg !")) << again.screen_text();
  again.send(" ");
  leave(again);
}

// A key pressed while the burn runs: the failure of the burn still shows,
// and only the next key takes it away.
TEST(VaskorEprom, KeyPressedDuringABurnNeverHidesItsFailure) {
  VaskorRun run;
  const fs::path folder = run.dir.path();
  {
    std::ofstream conf(folder / "vaskor.conf");
    conf << "serial_device = sim:paced,mismatch-at=0x600,eprom=.sim-eprom.bin\n"
         << "printer = file:./printed-pages.prn\n"
         << "station_c = ./vskdat\n";
  }
  auto& s = to_eprom_menu(run, folder, "EPROM Menu voor PGS49 en PROM1000");
  s.send("2");
  // While the burn runs the screen is never quiet: the key goes at once.
  ASSERT_TRUE(s.wait_for_text(" Programmierung des Eprom's", std::chrono::seconds(60), Settle::at_once))
      << s.screen_text();
  s.send(" ");
  const std::string failed = "Fout : Fout bij het programmeren opgetreden !";
  ASSERT_TRUE(s.wait_for_text(failed, std::chrono::seconds(60))) << s.screen_text();
  EXPECT_TRUE(s.screen_contains(" Adres  :  600")) << s.screen_text();
  // It waits for a key pressed now.
  EXPECT_FALSE(s.wait_for_text_gone(failed, std::chrono::milliseconds(500))) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text_gone(failed)) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text(" 3. Eprom lezen")) << s.screen_text();
  leave(s);
}

TEST(VaskorEprom, BurnOnThePs852WithTheSecondSettingsFile) {
  VaskorRun run;
  const fs::path folder = fs::path(run.dir.path()) / "ps852";
  auto& s = to_eprom_menu(run, folder, "EPROMmenu voor PS852");
  EXPECT_TRUE(s.screen_contains(" Gekozen type EPROM :")) << s.screen_text();
  // 2764: pulses of 1 ms.
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(" 3.EPROM-Type 2764")) << s.screen_text();
  s.send("3");
  ASSERT_TRUE(s.wait_for_text("2764 ")) << s.screen_text();
  s.send("2");
  ASSERT_TRUE(s.wait_for_text(" Programmierung beendet ", std::chrono::seconds(60))) << s.screen_text();
  s.send(" ");
  leave(s);
  const auto read = test::run_vsk({"read", "--type", "2764", "-o", "read.bin"}, folder);
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("PS 852"), std::string::npos) << read.out;
  EXPECT_TRUE(test::slurp(folder / "read.bin") == built_image(folder));
}

TEST(VaskorPrint, PrintsBothPagesToTheFileOfTheSettings) {
  VaskorRun run;
  const fs::path folder = run.dir.path();
  auto& s = run.start();
  ASSERT_TRUE(to_main_menu(s)) << s.screen_text();
  ASSERT_TRUE(s.wait_for_text(kMainMenu)) << s.screen_text();
  s.send("2");
  ASSERT_TRUE(s.wait_until([&] { return fs::exists(folder / "printed-pages.prn"); }));
  ASSERT_TRUE(s.wait_for_text("Aktuele gegevens afdrukken")) << s.screen_text();
  s.send("5");
  ASSERT_TRUE(s.wait_for_text("Wilt U het programma verlaten?")) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_EQ(s.wait_exit(), 0);

  // The demo's start-up parameter set, converted and decoded as printing does.
  WorkingData data;
  SilentFeedback quiet;
  DataFolders folders;
  folders.first = {folder};
  ASSERT_TRUE(read_data_file(folder / "hdata4.nvr", data).ok());
  decode_image(data, quiet);
  ASSERT_TRUE(convert_to_eprom_format(data, folders, quiet).complete());
  decode_image(data, quiet);
  if (data.options.ack_mode == 0 || data.options.ack_mode == 2) data.options.ack_code = "-----";
  EXPECT_TRUE(test::slurp(folder / "printed-pages.prn") == test::expected_pages(data));
}

}  // namespace
}  // namespace vsk::e2e
