// The job and identification data in the real vaskor: entered, saved to
// station c:, converted by vsk, loaded again in a new run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/vaskor_fixture.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kF10 = "\x1b[21~";

PtyScreen& to_main_menu(VaskorRun& run) {
  auto& s = run.start();
  EXPECT_TRUE(e2e::to_main_menu(s)) << s.screen_text();
  EXPECT_TRUE(s.wait_for_texts({"Hoofdmenu", " 5.Programma stoppen"})) << s.screen_text();
  return s;
}

void leave(PtyScreen& s) {
  s.send("5");
  ASSERT_TRUE(s.wait_for_texts({"Wilt U het programma verlaten?", " ja "})) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
}

// Types a text and waits until the screen shows `then`.
void type(PtyScreen& s, std::string_view text, std::string_view then) {
  s.send(text);
  ASSERT_TRUE(s.wait_for_text(then)) << s.screen_text();
}

void escape_from(PtyScreen& s, std::string_view title) {
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(title); })) << s.screen_text();
}

void enter_job_data(PtyScreen& s) {
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("1");
  ASSERT_TRUE(s.wait_for_texts({"Administratieve Data", "Naam van de klant invoeren"})) << s.screen_text();
  type(s, "Stadtwerke Nord", "Klant.............: Stadtwerke Nord");
  s.send(keys::kDown);
  type(s, "Netz Mitte", "Opdrachtgever.....: Netz Mitte");
  s.send(keys::kDown);
  type(s, "12", "Aantal Apparaten..:  12");
  s.send(keys::kDown);
  type(s, " ", "ToonontvangerCCIR");
  s.send(keys::kDown);
  type(s, "Auftrag 4711", "Vlgs..............: Auftrag 4711");
  s.send(keys::kDown);
  type(s, "290200", "Datum: 29.02.00");  // a leap day of 2000
  s.send(keys::kRight);
  ASSERT_TRUE(s.wait_for_text("Naam en personeelsnummer invoeren")) << s.screen_text();
  type(s, "J. Berg 042", "Programmeur   : J. Berg 042");
  escape_from(s, "Administratieve Data");

  s.send("2");
  ASSERT_TRUE(s.wait_for_texts({"Identificatie-gegevens", "Promnummer tussen   0 en  65535 invoeren"}))
      << s.screen_text();
  type(s, "513", "Promnr..........:   513");
  s.send(keys::kDown);
  type(s, "050998", "Datum...........: 05.09.98");
  s.send(keys::kUp);
  ASSERT_TRUE(s.wait_for_text("Promnummer tussen")) << s.screen_text();
  escape_from(s, "Identificatie-gegevens");
  escape_from(s, " 5.Freq.band");
}

void expect_job_data_on_screens(PtyScreen& s) {
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("1");
  EXPECT_TRUE(s.wait_for_texts({"Klant.............: Stadtwerke Nord", "Opdrachtgever.....: Netz Mitte",
                                "Aantal Apparaten..:  12", "ToonontvangerCCIR", "Vlgs..............: Auftrag 4711",
                                "Datum: 29.02.00", "Programmeur   : J. Berg 042"}))
      << s.screen_text();
  escape_from(s, "Administratieve Data");
  s.send("2");
  EXPECT_TRUE(s.wait_for_texts({"Promnr..........:   513", "Datum...........: 05.09.98"})) << s.screen_text();
  escape_from(s, "Identificatie-gegevens");
  escape_from(s, " 5.Freq.band");
}

nlohmann::json shown(const fs::path& file, const fs::path& cwd) {
  const auto r = test::run_vsk({"show", "--json", file.string()}, cwd);
  EXPECT_EQ(r.status, 0) << r.err;
  return nlohmann::json::parse(r.out, nullptr, false);
}

TEST(VaskorFiles, JobDataSurvivesSaveConvertAndLoad) {
  VaskorRun run;
  const fs::path station_c = fs::path(run.dir.path()) / "vskdat";
  {
    auto& s = to_main_menu(run);
    enter_job_data(s);
    s.send("4");
    ASSERT_TRUE(s.wait_for_text(" 2. Data van file lezen")) << s.screen_text();
    s.send("1");
    ASSERT_TRUE(s.wait_for_texts({"Opslaan op file", "Station : c:", "File lijst met toets      <F10>"}))
        << s.screen_text();
    type(s, "job.dat", "Filenaam: JOB.DAT");
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_until([&] { return fs::exists(station_c / "JOB.DAT") && !s.screen_contains("Opslaan op file"); }))
        << s.screen_text();
    escape_from(s, " 2. Data van file lezen");
    leave(s);
  }
  ASSERT_EQ(fs::file_size(station_c / "JOB.DAT"), 1007u);
  const auto converted = test::run_vsk({"convert", "vskdat/JOB.DAT"}, run.dir.path());
  ASSERT_EQ(converted.status, 0) << converted.out << converted.err;
  ASSERT_TRUE(fs::exists(station_c / "JOB.bin"));

  {
    auto& s = to_main_menu(run);
    s.send("4");
    ASSERT_TRUE(s.wait_for_text(" 2. Data van file lezen")) << s.screen_text();
    s.send("2");
    ASSERT_TRUE(s.wait_for_text("Lezen van File")) << s.screen_text();
    // The list of station c: holds the data file and what vsk made of it.
    s.send(kF10);
    ASSERT_TRUE(s.wait_for_texts({"File lijst", "JOB.DAT", "JOB.bin", "JOB.int"})) << s.screen_text();
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("Filenaam: JOB.DAT")) << s.screen_text();
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("File inlezen verstoort alle reeds bewerkte parameters...")) << s.screen_text();
    s.send(keys::kDown);
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text_gone("Lezen van File")) << s.screen_text();
    escape_from(s, " 2. Data van file lezen");
    expect_job_data_on_screens(s);
    leave(s);
  }

  const auto dat = shown("vskdat/JOB.DAT", run.dir.path());
  ASSERT_FALSE(dat.is_discarded());
  const auto& admin = dat["admin"];
  EXPECT_EQ(admin["customer"], "Stadtwerke Nord");
  EXPECT_EQ(admin["client"], "Netz Mitte");
  EXPECT_EQ(admin["device_count"], 12);
  EXPECT_EQ(admin["receiver_option"], "ccir");
  EXPECT_EQ(admin["according_to"], "Auftrag 4711");
  EXPECT_EQ(admin["admin_date"], "29.02.00");
  EXPECT_EQ(admin["made_by"], "J. Berg 042");
  EXPECT_EQ(dat["identification"]["prom_number"], 513);
  EXPECT_EQ(dat["identification"]["prom_date"], "05.09.98");
  // The EPROM image vsk built carries the identification too.
  const auto bin = shown("vskdat/JOB.bin", run.dir.path());
  ASSERT_FALSE(bin.is_discarded());
  EXPECT_EQ(bin["identification"], dat["identification"]);
}

}  // namespace
}  // namespace vsk::e2e
