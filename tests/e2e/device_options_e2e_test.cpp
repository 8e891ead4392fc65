// The device options form in the real vaskor, from the Edit menu and back,
// then saved to station c: and read by vsk.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/vaskor_fixture.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

constexpr const char* kFormTitle = "Gerätespezifische Optionen";

PtyScreen& to_device_options(VaskorRun& run) {
  auto& s = run.start();
  EXPECT_TRUE(to_main_menu(s)) << s.screen_text();
  s.send("1");
  EXPECT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("3");
  EXPECT_TRUE(s.wait_for_texts({kFormTitle, "Modus der Anzeige mittels Taste SPACE oder TAB"})) << s.screen_text();
  return s;
}

TEST(VaskorDeviceOptions, EditLeaveHintAndOpenAgain) {
  VaskorRun run;
  auto& s = to_device_options(run);
  EXPECT_TRUE(s.screen_contains("F4 = Edit Tontabelle  F5 = Ansicht der Tontabelle"));
  // A choice: Anzeige Status -> Kanal.
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text("Anzeige: Kanal")) << s.screen_text();
  // A timer: Sendervorlauf (Return twice reaches it: LS-Öffnungszeit, Sendezeitbegr.).
  s.send(keys::kEnter);
  s.send(keys::kEnter);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("Sendervorlaufzeit zwischen 0 und 2550 eingeben")) << s.screen_text();
  s.send(" 1234");
  s.send(keys::kEnter);  // rounded down to 1230 on leaving
  ASSERT_TRUE(s.wait_for_text("Sendervorlauf: 1230 ms")) << s.screen_text();
  // The cold-start channel 42, which the table lacks.
  s.send(keys::kEnter);  // Kanalabstand -> Tonreihe
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("Kaltstartkanal zwischen 0 und 99 eingeben")) << s.screen_text();
  s.send(" 42");
  s.send(keys::kEnter);
  // A code: Geber A, with one error first.
  ASSERT_TRUE(s.wait_for_text("Modus des Notrufs")) << s.screen_text();
  s.send(keys::kEnter);  // Notton is protected: 1.Ton Geber A
  s.send(keys::kEnter);  // 1.Ton Geber B
  s.send(keys::kEnter);  // Geber A
  ASSERT_TRUE(s.wait_for_text("Gebercode eingeben - Leertaste löscht Gebercode")) << s.screen_text();
  s.send(" 67");
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("5 Töne eingeben oder Eingabe mit Leertaste loeschen!")) << s.screen_text();
  s.send("890");  // the first key ends the wait and is typed; the last position moves on
  ASSERT_TRUE(s.wait_for_text("Geber A: 67890")) << s.screen_text();
  // The hint box is complete once its last line shows: the output may come in pieces.
  ASSERT_TRUE(s.press_escape([&] { return s.screen_contains("Hinweise"); })) << s.screen_text();
  EXPECT_TRUE(s.wait_for_texts({"Kaltstartkanal 42 wurde generiert!", "Beliebige Taste drücken"})) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text_gone("Hinweise")) << s.screen_text();
  // Opened again, the form shows what was entered.
  s.send("3");
  ASSERT_TRUE(s.wait_for_texts({kFormTitle, "Anzeige: Kanal", "Sendervorlauf: 1230 ms", "Kaltstartkanal: 42",
                                "Geber A: 67890"}))
      << s.screen_text();
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(kFormTitle); })) << s.screen_text();
  // The channel exists now: no hint the second time.
  EXPECT_FALSE(s.screen_contains("Hinweise"));

  // Saved to station c: as a data file, the options are in its image.
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(" 5.Freq.band"); })) << s.screen_text();
  s.send("4");
  ASSERT_TRUE(s.wait_for_text(" 2. Data van file lezen")) << s.screen_text();
  s.send("1");
  ASSERT_TRUE(s.wait_for_text("Opslaan op file")) << s.screen_text();
  s.send("opts.dat");
  ASSERT_TRUE(s.wait_for_text("Filenaam: OPTS.DAT")) << s.screen_text();
  s.send(keys::kEnter);
  const auto saved = std::filesystem::path(run.dir.path()) / "vskdat" / "OPTS.DAT";
  ASSERT_TRUE(s.wait_until([&] { return std::filesystem::exists(saved) && !s.screen_contains("Opslaan op file"); }))
      << s.screen_text();
  const auto shown = test::run_vsk({"show", "--json", saved.string()}, run.dir.path());
  ASSERT_EQ(shown.status, 0) << shown.err;
  const auto set = nlohmann::json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(set.is_discarded()) << shown.out;
  EXPECT_EQ(set["display_mode"], "channel");
  EXPECT_EQ(set["tx_lead_time"], 1230);
  EXPECT_EQ(set["cold_start_channel"], 42);
  EXPECT_EQ(set["encoder_a"], "67890");
  bool has_42 = false;
  for (const auto& channel : set["channels"]) has_42 = has_42 || channel["number"] == 42;
  EXPECT_TRUE(has_42) << set["channels"];
}

}  // namespace
}  // namespace vsk::e2e
