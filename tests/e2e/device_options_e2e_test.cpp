// The device options form in the real vaskor, from the Edit menu and back.
#include <gtest/gtest.h>

#include "e2e/vaskor_fixture.h"

namespace vsk::e2e {
namespace {

constexpr const char* form_title = "Gerätespezifische Optionen";

PtyScreen& to_device_options(VaskorRun& run) {
  auto& s = run.start();
  EXPECT_TRUE(to_main_menu(s)) << s.screen_text();
  s.send("1");
  EXPECT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("3");
  EXPECT_TRUE(s.wait_for_texts({form_title, "Modus der Anzeige mittels Taste SPACE oder TAB"})) << s.screen_text();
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
  s.send(keys::enter);
  s.send(keys::enter);
  s.send(keys::enter);
  ASSERT_TRUE(s.wait_for_text("Sendervorlaufzeit zwischen 0 und 2550 eingeben")) << s.screen_text();
  s.send(" 1234");
  s.send(keys::enter);  // rounded down to 1230 on leaving
  ASSERT_TRUE(s.wait_for_text("Sendervorlauf: 1230 ms")) << s.screen_text();
  // The cold-start channel 42, which the table lacks.
  s.send(keys::enter);  // Kanalabstand -> Tonreihe
  s.send(keys::enter);
  ASSERT_TRUE(s.wait_for_text("Kaltstartkanal zwischen 0 und 99 eingeben")) << s.screen_text();
  s.send(" 42");
  s.send(keys::enter);
  // A code: Geber A, with one error first.
  ASSERT_TRUE(s.wait_for_text("Modus des Notrufs")) << s.screen_text();
  s.send(keys::enter);  // Notton is protected: 1.Ton Geber A
  s.send(keys::enter);  // 1.Ton Geber B
  s.send(keys::enter);  // Geber A
  ASSERT_TRUE(s.wait_for_text("Gebercode eingeben - Leertaste löscht Gebercode")) << s.screen_text();
  s.send(" 12");
  s.send(keys::enter);
  ASSERT_TRUE(s.wait_for_text("5 Töne eingeben oder Eingabe mit Leertaste loeschen!")) << s.screen_text();
  s.send("345");  // the first key ends the wait and is typed; the last position moves on
  ASSERT_TRUE(s.wait_for_text("Geber A: 12345")) << s.screen_text();
  // The hint box is complete once its last line shows: the output may come in pieces.
  ASSERT_TRUE(s.press_escape([&] { return s.screen_contains("Hinweise"); })) << s.screen_text();
  EXPECT_TRUE(s.wait_for_texts({"Kaltstartkanal 42 wurde generiert!", "Beliebige Taste drücken"})) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text_gone("Hinweise")) << s.screen_text();
  // Opened again, the form shows what was entered.
  s.send("3");
  ASSERT_TRUE(s.wait_for_texts({form_title, "Anzeige: Kanal", "Sendervorlauf: 1230 ms", "Kaltstartkanal: 42",
                                "Geber A: 12345"}))
      << s.screen_text();
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(form_title); })) << s.screen_text();
  // The channel exists now: no hint the second time.
  EXPECT_FALSE(s.screen_contains("Hinweise"));
}

}  // namespace
}  // namespace vsk::e2e
