// The real vaskor in an 80-column xterm, as a technician would use it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <fstream>
#include <optional>

#include "e2e/vaskor_fixture.h"
#include "support/lone_program.h"

namespace vsk::e2e {
namespace {

constexpr const char* kStartPrompt = "Willekeurige toets drukken voor start";
constexpr const char* kMainTitle = "Hoofdmenu";
constexpr const char* kLeaveQuestion = "Wilt U het programma verlaten?";
// The start screen's last line: once it shows, the screen is complete.
constexpr const char* kProgrammerLine = " für EPROM-Programmer PGS 49 und PROM 1000";

// Start screen up, one key, main menu up.
PtyScreen& to_main_menu(VaskorRun& run, std::vector<std::string> args = {}, int rows = 25) {
  auto& s = run.start(std::move(args), rows);
  EXPECT_TRUE(e2e::to_main_menu(s)) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("Bewerken van parameters")) << s.screen_text();
  return s;
}

void leave(PtyScreen& s) {
  s.send("5");
  ASSERT_TRUE(s.wait_for_texts({kLeaveQuestion, " ja "})) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
}

// After the end the terminal is the user's again.
void expect_terminal_restored(PtyScreen& s) {
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_FALSE(s.screen_contains("VSK16 - NOVRA")) << s.screen_text();
}

TEST(VaskorStart, ShowsTitleBarAndStartScreen) {
  VaskorRun run;
  auto& s = run.start();
  ASSERT_TRUE(s.wait_for_text(kProgrammerLine)) << s.screen_text();
  EXPECT_TRUE(s.screen_contains(kStartPrompt));
  EXPECT_NE(s.row_text(1).find("VSK16 - NOVRA - Holland         Versie  1.23        Elvar Pradimon Vintreck"),
            std::string::npos);
  EXPECT_EQ(s.row_text(0).rfind("┌──", 0), 0u);
  // Block letters from row 4; the programmer line at layout row 16.
  EXPECT_NE(s.row_text(4).find("█"), std::string::npos);
  EXPECT_EQ(s.row_text(4).find("█"), 25u) << s.row_text(4);
  EXPECT_NE(s.row_text(20).find(" für EPROM-Programmer PGS 49 und PROM 1000"), std::string::npos)
      << s.screen_text();
  EXPECT_FALSE(s.cursor_visible());
}

TEST(VaskorMenus, OpenByDigitAndByArrows) {
  VaskorRun run;
  auto& s = to_main_menu(run);
  EXPECT_TRUE(s.screen_contains("Starten van het menu met cijfers of met RETURN, Kiezen met cursor"));
  EXPECT_TRUE(s.screen_contains(" 5.Programma stoppen"));
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  EXPECT_TRUE(s.screen_contains("Edit Menu"));
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains("Edit Menu"); })) << s.screen_text();
  // Down three times reaches item 4, the File menu.
  s.send(keys::kDown);
  s.send(keys::kDown);
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_for_text("Data op/van file zetten / lezen")) << s.screen_text();
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(" 2. Data van file lezen")) << s.screen_text();
  EXPECT_TRUE(s.screen_contains("File Menu"));
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains("File Menu"); })) << s.screen_text();
  leave(s);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(VaskorMenus, EscapeInTheMainMenuOpensItAgain) {
  VaskorRun run;
  auto& s = to_main_menu(run);
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_for_text("Aktuele gegevens afdrukken")) << s.screen_text();
  // Opened anew, on its first item, without the question.
  ASSERT_TRUE(s.press_escape([&] {
    return s.screen_contains("Bewerken van parameters") && s.screen_contains(kMainTitle) &&
           s.screen_contains(" 5.Programma stoppen");
  })) << s.screen_text();
  EXPECT_TRUE(s.screen_contains(kMainTitle));
  EXPECT_FALSE(s.screen_contains(kLeaveQuestion));
  EXPECT_FALSE(s.exited());
  leave(s);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(VaskorLeave, NeeStaysJaEndsAndRestoresTheTerminal) {
  VaskorRun run;
  auto& s = to_main_menu(run);
  s.send("5");
  ASSERT_TRUE(s.wait_for_text(kLeaveQuestion)) << s.screen_text();
  EXPECT_TRUE(s.screen_contains("Kiezen met Cursor     Starten met RETURN"));
  // ESC asks again; the program takes an ESC and a Return typed right
  // after it as two keys, so nothing needs to show in between.
  s.send(keys::kEsc);
  s.send(keys::kEnter);  // "nee "
  // The question goes, the main menu comes back.
  ASSERT_TRUE(s.wait_until([&] { return !s.screen_contains(kLeaveQuestion) && s.screen_contains(kMainTitle); }))
      << s.screen_text();
  EXPECT_FALSE(s.exited());
  leave(s);
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_restored(s);
}

// Ended by a signal, the program leaves the terminal as its normal end does:
// screen, cursor, and the keypad back in its normal mode (else a shell in
// tmux gets "^[OA" for Up).
TEST(VaskorStart, SignalsRestoreTheTerminalAsTheNormalEndDoes) {
  for (const int signo : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo);
    VaskorRun run;
    auto& s = run.start();
    ASSERT_TRUE(s.wait_for_text(kStartPrompt)) << s.screen_text();
    EXPECT_EQ(s.up_key(), "\x1bOA");  // the program's own keypad mode
    s.signal(signo);
    ASSERT_TRUE(s.wait_until([&] { return s.exited(); })) << s.screen_text();
    expect_terminal_restored(s);
    EXPECT_EQ(s.up_key(), "\x1b[A");
  }
  VaskorRun run;
  auto& s = to_main_menu(run);
  leave(s);
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.up_key(), "\x1b[A");
}

// Ctrl-C in a menu asks the leave question instead of ending at once.
TEST(VaskorLeave, CtrlCAsksTheLeaveQuestion) {
  VaskorRun run;
  auto& s = to_main_menu(run);
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("\x03");
  ASSERT_TRUE(s.wait_for_texts({kLeaveQuestion, " ja "})) << s.screen_text();
  s.send(keys::kEnter);  // "nee": the Edit menu is back and goes on
  ASSERT_TRUE(s.wait_until([&] { return !s.screen_contains(kLeaveQuestion) && s.screen_contains(" 5.Freq.band"); }))
      << s.screen_text();
  EXPECT_FALSE(s.exited());
  s.send("\x03");
  ASSERT_TRUE(s.wait_for_text(kLeaveQuestion)) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_restored(s);
}

TEST(VaskorStart, WithoutSetupFileShowsTheMessageAndEnds) {
  // A program without the shipped setup.vsk beside it.
  const test::LoneProgram lone("vaskor");
  VaskorRun run;
  run.program = lone.path();
  run.remove("setup.vsk");
  auto& s = run.start();
  ASSERT_TRUE(s.wait_for_texts({"File setup.vsk kann nicht göffnet werden !", "Abruch mit beliebiger Taste"}))
      << s.screen_text();
  EXPECT_TRUE(s.screen_contains("Abruch mit beliebiger Taste"));
  EXPECT_FALSE(s.screen_contains(kStartPrompt));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 1);
  expect_terminal_restored(s);
  EXPECT_EQ(s.output().find(kStartPrompt), std::string::npos);
  EXPECT_EQ(s.output().find(kMainTitle), std::string::npos);
}

// Background colour of the title bar's text cell.
Colour title_background(VaskorRun& run, std::vector<std::string> args, std::vector<std::string> env = {}) {
  auto& s = run.start(std::move(args), 25, std::move(env));
  EXPECT_TRUE(s.wait_for_text(kStartPrompt)) << s.screen_text();
  auto col = s.row_text(1).find("VSK16");
  EXPECT_NE(col, std::string::npos);
  return s.cell(1, 20).bg;
}

TEST(VaskorStart, MonochromeSwitchOrNoColorDropsTheColours) {
  struct Case {
    const char* what;
    std::vector<std::string> args, env;
    bool mono;
  } cases[] = {
      {"colour", {}, {}, false},
      {"/N", {"/N"}, {}, true},
      {"NO_COLOR", {}, {"NO_COLOR=1"}, true},
      // The convention: an empty NO_COLOR asks for nothing.
      {"empty NO_COLOR", {}, {"NO_COLOR="}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VaskorRun run;
    const Colour bg = title_background(run, c.args, c.env);
    // Colour: blue behind the bars; monochrome: black.
    if (c.mono) EXPECT_LT(int(bg.red) + bg.green + bg.blue, 60);
    else EXPECT_GT(bg.blue, 100) << int(bg.red) << "," << int(bg.green) << "," << int(bg.blue);
  }
}

// The name of a Latin-1 locale made for the test in `folder` (LOCPATH), or
// nothing when this machine cannot make one.
std::optional<std::string> latin1_locale(const std::string& folder) {
  const std::string name = "de_DE.ISO-8859-1";
  const std::string make = "localedef -i de_DE -f ISO-8859-1 '" + folder + "/" + name + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return std::nullopt;
  // Made, and taken by the C library as the character set it names (asked
  // in a process of its own: glibc keeps what LOCPATH costs it).
  const std::string check =
      "LOCPATH='" + folder + "' LC_ALL=" + name + " locale charmap 2>/dev/null | grep -qx ISO-8859-1";
  if (std::system(check.c_str()) != 0) return std::nullopt;
  return name;
}

// Whatever character set the locale names, the screen is drawn in UTF-8, the
// terminal's: line characters and umlauts show as themselves.
TEST(VaskorStart, ALatin1LocaleStillDrawsTheScreenInUtf8) {
  TempDir locales;
  const auto locale = latin1_locale(locales.path());
  if (!locale) GTEST_SKIP() << "no Latin-1 locale can be made here (localedef, package locales)";
  VaskorRun run;
  auto& s = run.start({}, 25, {"LOCPATH=" + locales.path(), "LC_ALL=" + *locale, "LANG=" + *locale});
  ASSERT_TRUE(s.wait_for_texts({kStartPrompt, kProgrammerLine})) << s.screen_text();
  EXPECT_EQ(s.row_text(0).rfind("┌──", 0), 0u) << s.screen_text();
  EXPECT_NE(s.row_text(6).find("█"), std::string::npos) << s.screen_text();
}

TEST(VaskorStart, FortyThreeRowsPutTheHelpBarAtTheBottom) {
  VaskorRun run;
  auto& s = run.start({"/43"}, 43);
  ASSERT_TRUE(s.wait_for_text(kProgrammerLine)) << s.screen_text();
  EXPECT_NE(s.row_text(40).find(kStartPrompt), std::string::npos) << s.screen_text();
  EXPECT_EQ(s.row_text(42).rfind("╘══", 0), 0u);
  // Start screen from (43 - 23) / 2 + 3 = 13.
  EXPECT_EQ(s.row_text(13).find("█"), 25u) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text(kBandScreenPrompt)) << s.screen_text();
  // The band screen's window is rows - 13 high: its bottom edge on row 3 + 31.
  EXPECT_NE(s.row_text(34).find(kBandScreenPrompt), std::string::npos) << s.screen_text();
  ASSERT_TRUE(pass_band_screen(s)) << s.screen_text();
  // The first item at row 43 / 2 - 5, the title in the edge above it.
  EXPECT_NE(s.row_text(43 / 2 - 5).find(" 1.Bewerken van de data"), std::string::npos) << s.screen_text();
  EXPECT_NE(s.row_text(43 / 2 - 6).find(kMainTitle), std::string::npos) << s.screen_text();
  leave(s);
  EXPECT_EQ(s.wait_exit(), 0);
}

// A terminal that cannot hold 43 rows is a display that stays at 25: the
// program carries on there.
TEST(VaskorStart, FortyThreeRowsOnATerminalOfTwentyFiveCarryOnAtTwentyFive) {
  VaskorRun run;
  auto& s = run.start({"/43"}, 25);
  ASSERT_TRUE(s.wait_for_text(kProgrammerLine)) << s.screen_text();
  EXPECT_NE(s.row_text(22).find(kStartPrompt), std::string::npos) << s.screen_text();
  EXPECT_FALSE(s.screen_contains("Terminal too small")) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(pass_band_screen(s)) << s.screen_text();
  EXPECT_NE(s.row_text(25 / 2 - 5).find(" 1.Bewerken van de data"), std::string::npos) << s.screen_text();
  leave(s);
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_restored(s);
}

// Leaving at the size message is the user's choice, not a program fault.
TEST(VaskorStart, EscapeAtTerminalTooSmallEndsWithTheReason) {
  VaskorRun run;
  auto& s = run.start({}, 24);
  ASSERT_TRUE(s.wait_for_text("Terminal too small")) << s.screen_text();
  ASSERT_TRUE(s.press_escape([&] { return s.exited(); })) << s.screen_text();
  EXPECT_EQ(s.wait_exit(), 1);
  expect_terminal_restored(s);
  EXPECT_TRUE(s.screen_contains("vaskor: left at \"Terminal too small\": need 80 x 25, have 80 x 24."))
      << s.screen_text();
  EXPECT_FALSE(s.screen_contains("Internal Error")) << s.screen_text();
}

// A terminal that cannot address its cursor is refused before the screen is
// touched, with a line that names TERM.
TEST(VaskorStart, TerminalThatCannotShowTheScreenIsRefusedNamingTerm) {
  struct Case {
    const char* term;
    const char* told;
  };
  const Case cases[] = {
      {"TERM=dumb", "vaskor: TERM=dumb names a terminal that cannot move its cursor"},
      {"TERM=", "vaskor: TERM is not set"},
      {"TERM=no-such-terminal", "vaskor: TERM=no-such-terminal is a terminal type this system has no description"},
  };
  for (const auto& c : cases) {
    VaskorRun run;
    auto& s = run.start({}, 25, {c.term});
    EXPECT_EQ(s.wait_exit(), 1) << c.term;
    EXPECT_NE(s.output().find(c.told), std::string::npos) << s.output();
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << c.term << ": " << s.output();
  }
}

// The end of the terminal's input ends the session at once, with the
// terminal put back and a status that says so, instead of waiting for keys
// that never come.
TEST(VaskorEnd, EndOfInputEndsTheSessionAtOnce) {
  VaskorRun run;
  auto& s = run.screen = std::make_unique<PtyScreen>(
      LaunchOptions{vaskor_binary().string(), {}, run.dir.path(), 25, 80, {}, "/dev/null"});
  EXPECT_EQ(s->wait_exit(std::chrono::seconds(10)), 3) << s->screen_text();
  expect_terminal_restored(*s);
  EXPECT_TRUE(s->screen_contains("vaskor: the terminal's input has ended")) << s->screen_text();
}

TEST(VaskorEnd, HangUpEndsTheSessionAtOnce) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "SIGHUP blocked" : "SIGHUP");
    VaskorRun run;
    auto& s = *(run.screen = std::make_unique<PtyScreen>(
                    LaunchOptions{vaskor_binary().string(), {}, run.dir.path(), 25, 80, {}, {}, blocked}));
    ASSERT_TRUE(to_main_menu(s)) << s.screen_text();
    s.hang_up();
    const auto status = s.wait_exit(std::chrono::seconds(10));
    ASSERT_TRUE(s.exited());
    // Without the signal the program sees the end of its input.
    if (blocked) EXPECT_EQ(status, 3);
    else EXPECT_EQ(s.end_signal(), SIGHUP);
  }
}

TEST(VaskorArgs, UnknownArgumentsAreRefusedBeforeTheScreenStarts) {
  for (const char* arg : {"--bogus", "/430", "job.dat"}) {
    VaskorRun run;
    auto& s = run.start({"/n", arg});
    EXPECT_EQ(s.wait_exit(), 2) << arg;
    EXPECT_TRUE(s.screen_contains("vaskor: unknown argument '" + std::string(arg) + "' (see vaskor --help)"))
        << s.screen_text();
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << arg;
  }
}

TEST(VaskorArgs, HelpAndVersionLeaveTheTerminalAlone) {
  struct Case {
    const char* arg;
    const char* text;
  } cases[] = {{"--version", "vaskor " VASKOR_VERSION}, {"--help", "Usage: vaskor [/n] [/43]"}};
  for (const auto& c : cases) {
    VaskorRun run;
    auto& s = run.start({c.arg});
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_TRUE(s.screen_contains(c.text)) << s.screen_text();
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << c.arg;  // no alternate screen
    EXPECT_EQ(s.output().find("\x1b[?25l"), std::string::npos) << c.arg;
  }
}

TEST(VaskorStart, MissingDataFilesAreNamedWithTheFoldersSearched) {
  const test::LoneProgram lone("vaskor");
  VaskorRun run;
  run.program = lone.path();
  run.remove("help.txt");
  auto& s = run.start();
  EXPECT_EQ(s.wait_exit(), 1);
  // The bytes written, not the screen: the terminal wraps the long line.
  const std::string text = s.output();
  const std::string searched = "vaskor: the data files are missing: help.txt is not in the current folder (" +
                               run.dir.path() + "), " + lone.data_folder().string() + ".";
  EXPECT_NE(text.find(searched), std::string::npos) << text;
  EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos);  // the terminal was never taken over
}

TEST(VaskorStart, BrokenHelpIndexIsAFatalStop) {
  VaskorRun run;
  run.remove("help.txt");
  { std::ofstream(std::filesystem::path(run.dir.path()) / "help.txt") << "no index here\r\n"; }
  auto& s = run.start();
  auto status = s.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  EXPECT_TRUE(s.screen_contains("Internal Error: Helpsystem konnte nicht initialisiert werden!")) << s.screen_text();
}

}  // namespace
}  // namespace vsk::e2e
