// Start-up to the end: start, band and menu screens, setup, help and settings
// files that are missing or faulty, colours, Ctrl-C and too little memory.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "kit/fatal.h"
#include "model/cp437.h"
#include "shell/shell_fixture.h"
#include "support/watchdog.h"

namespace vsk {
namespace {

using testing::ScreenCall;
using testing::WatchedTerminal;

const std::string kHelpFile = "%%\r\n5,0:1\r\n%%\r\n.1\r\nHoofdmenu\r\nText\r\n";

class StartupTest : public ::testing::Test {
 protected:
  testing::InTempFolder folder;
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  std::vector<ScreenCall> log;
  // Nothing installed is found.
  MachineProbe machine{[] { return std::optional<std::uint64_t>(1 << 20); }, [] { return 0.001; },
                       [this] { return folder.path() / "vaskor.conf"; }, [] { return std::string("21.11.26"); },
                       DataFolders{{}, {}}};

  void SetUp() override {
    write("help.txt", kHelpFile);
    write("setup.vsk", std::string("C\0VASKOR\0\0\0\0\0\0\0\0", 16));
    // What the user had on the screen before.
    term.fill(0, 0, 25, 80, {'~', 0x07});
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
  }

  int run(std::vector<std::string> args = {}) {
    return run_vaskor(screen, data, args, testing::logging_screens(log), machine);
  }

  std::string fatal_text(std::vector<std::string> args = {}) {
    try {
      run(std::move(args));
    } catch (const FatalStop& e) {
      return e.what();
    }
    return "no fatal stop";
  }

  // Any key past the start screen, then leave.
  void keys_to_leave() { term.push_keys({keys::kSpace, '5', keys::kDown, keys::kEnter}); }
};

TEST_F(StartupTest, RunsStartScreenBandScreenAndMenuThenRestoresTheScreen) {
  const auto before = term.screen_text();
  data.image_current = 1;
  keys_to_leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"band", 0}}));
  ASSERT_FALSE(term.seen.empty());
  const auto& start = term.seen.front().rows;
  EXPECT_NE(start[1].find(
                "VSK16 - NOVRA - Holland         Versie  1.23        Elvar Pradimon Vintreck"),
            std::string::npos);
  EXPECT_EQ(start[4].find("█"), 25u);
  EXPECT_EQ(term.attr_at(0, 0), 0x07);
  EXPECT_TRUE(term.ever_showed("Hoofdmenu"));
  EXPECT_EQ(term.screen_text(), before);
  EXPECT_EQ(data.setup.drive_code, 'C');
}

TEST_F(StartupTest, BackgroundCoversTheScreenInTextAttribute) {
  keys_to_leave();
  run();
  // While the start screen waits: no trace of what was there before.
  for (const auto& row : term.seen.front().rows) EXPECT_EQ(row.find('~'), std::string::npos) << row;
}

// Ctrl-C on any screen asks the leave question over it: after "nee" the screen
// takes the next key, after " ja " the program ends as from the main menu.
TEST_F(StartupTest, CtrlCAsksToLeaveOnAnyScreen) {
  const auto before = term.screen_text();
  term.push_keys({keys::kSpace, '1', keys::kCtrlC, keys::kEnter,  // in the Edit menu: "nee"
                  '1', keys::kEsc,                                // the Edit menu goes on
                  keys::kCtrlC, keys::kDown, keys::kEnter});      // in the main menu: " ja "
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(term.times_showing("Wilt U het programma verlaten?"), 3);  // nee; ja after Down
  EXPECT_EQ(log, (std::vector<ScreenCall>{{"band", 0}, {"admin", 0}}));
  EXPECT_EQ(term.screen_text(), before);
}

TEST_F(StartupTest, MissingSetupFileShowsTheMessageAndEnds) {
  std::filesystem::remove(folder.path() / "setup.vsk");
  const auto before = term.screen_text();
  term.push_key('q');
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(term.seen.size(), 1u);
  EXPECT_TRUE(term.ever_showed("File setup.vsk kann nicht göffnet werden !"));
  EXPECT_TRUE(term.ever_showed("Abruch mit beliebiger Taste"));
  EXPECT_FALSE(term.ever_showed("Willekeurige toets"));
  EXPECT_FALSE(term.ever_showed("Hoofdmenu"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(term.screen_text(), before);
}

// A setup file of another size than 16 bytes is read as far as it goes, and
// said before the start screen; a folder in its place is no setup file.
TEST_F(StartupTest, SetupFileOfAnotherSizeIsTold) {
  struct Case {
    std::string bytes;
    const char* notice;
  } cases[] = {
      {"", "setup.vsk has 0 bytes of the 16"},
      {std::string(100000, 'C'), "setup.vsk is longer than the 16"},
  };
  for (const auto& c : cases) {
    WatchedTerminal t(25, 80);
    Screen s(t);
    WorkingData d;
    std::vector<ScreenCall> l;
    write("setup.vsk", c.bytes);
    t.push_keys({'x', keys::kSpace, '5', keys::kDown, keys::kEnter});
    EXPECT_EQ(run_vaskor(s, d, {}, testing::logging_screens(l), machine), 0);
    EXPECT_TRUE(t.ever_showed(c.notice)) << c.notice;
    EXPECT_EQ(t.keys_left(), 0u);
  }
  std::filesystem::remove(folder.path() / "setup.vsk");
  std::filesystem::create_directory(folder.path() / "setup.vsk");
  term.push_key('q');
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(term.ever_showed("File setup.vsk kann nicht göffnet werden !"));
}

TEST_F(StartupTest, ProgrammerKindOneShowsThePs852Line) {
  write("setup.vsk", std::string("A\0X\0\0\0\0\0\0\0\0\0\0\0\x01\x00", 16));
  keys_to_leave();
  run();
  EXPECT_NE(term.seen.front().rows[20].find(" Voor EPROM ProgrammerPS 852 "), std::string::npos);
  EXPECT_EQ(data.setup.programmer_kind, 1);
}

TEST_F(StartupTest, MonochromeBySwitchByVideoModeOrByNoColor) {
  struct Case {
    std::vector<std::string> args;
    bool mono_display;
    bool no_color;
    std::uint8_t field_attr;
  } cases[] = {
      {{}, false, false, 0x1B},
      {{"/n"}, false, false, 0x0F},
      {{"/N"}, false, false, 0x0F},
      {{"/nx"}, false, false, 0x1B},
      {{}, true, false, 0x0F},
      {{}, false, true, 0x0F},
  };
  for (const auto& c : cases) {
    WatchedTerminal t(25, 80, c.mono_display);
    Screen s(t);
    WorkingData d;
    std::vector<ScreenCall> l;
    t.push_keys({keys::kSpace, '5', keys::kDown, keys::kEnter});
    MachineProbe probe = machine;
    probe.no_color = c.no_color;
    run_vaskor(s, d, c.args, testing::logging_screens(l), probe);
    ASSERT_FALSE(t.seen.empty());
    const auto& attrs = t.seen.front().attrs;
    EXPECT_EQ(attrs[1][1], c.field_attr);
    EXPECT_EQ(attrs[0][0], c.field_attr == 0x1B ? 0x1F : 0x0F);  // bar border
    EXPECT_EQ(attrs[3][0], c.field_attr == 0x1B ? 0x17 : 0x07);  // background
  }
}

// F1 in the main menu opens the help window in the palette's help colours.
TEST_F(StartupTest, HelpWindowInThePalettesHelpColours) {
  write("help.txt", "%%\r\n5,0:1\r\n%%\r\n.1\r\nHoofdmenu\r\nZie @1[Hoofdmenu]\r\n");
  struct Case {
    std::vector<std::string> args;
    std::uint8_t text, link, border;
  } cases[] = {{{}, 0x17, 0x7E, 0x1F}, {{"/n"}, 0x07, 0x70, 0x07}};
  for (const auto& c : cases) {
    WatchedTerminal t(25, 80);
    Screen s(t);
    WorkingData d;
    std::vector<ScreenCall> l;
    t.push_keys({keys::kSpace, keys::kF1, keys::kEsc, '5', keys::kDown, keys::kEnter});
    run_vaskor(s, d, c.args, testing::logging_screens(l), machine);
    // Start screen, main menu, then the help window waits for ESC.
    ASSERT_GE(t.seen.size(), 3u);
    const auto& window = t.seen[2];
    EXPECT_NE(window.rows[0].find("Hoofdmenu"), std::string::npos) << window.rows[0];
    EXPECT_EQ(window.attrs[1][1], c.text);
    EXPECT_EQ(window.attrs[1][5], c.link);  // the current link
    EXPECT_EQ(window.attrs[0][0], c.border);
  }
}

TEST_F(StartupTest, FortyThreeLinesWhileRunningThenBack) {
  term.push_keys({keys::kSpace, '5', keys::kDown, keys::kEnter});
  run({"/43"});
  const auto& start = term.seen.front().rows;
  ASSERT_EQ(start.size(), 43u);
  EXPECT_EQ(start[13].find("█"), 25u);
  EXPECT_NE(start[40].find("Willekeurige toets"), std::string::npos);
  EXPECT_EQ(term.rows(), 25);
  EXPECT_EQ(term.video_mode(), video::kColour80);
}

TEST_F(StartupTest, MissingHelpFileStops) {
  std::filesystem::remove(folder.path() / "help.txt");
  EXPECT_EQ(fatal_text(), "Internal Error: Helpfile HELP.TXT nicht gefunden!");
  EXPECT_TRUE(term.seen.empty());
}

// A named pipe in the help file's place stops the start at once, as a
// missing file does, instead of waiting for a writer.
TEST_F(StartupTest, HelpFileThatIsAPipeStops) {
  std::filesystem::remove(folder.path() / "help.txt");
  ASSERT_EQ(::mkfifo((folder.path() / "help.txt").c_str(), 0644), 0);
  test::Watchdog guard("the start with a pipe for help.txt");
  EXPECT_EQ(fatal_text(), "Internal Error: Helpfile HELP.TXT nicht gefunden!");
}

TEST_F(StartupTest, HelpIndexThatCannotBeBuiltStops) {
  for (const char* broken : {"no index\r\n", "%%\r\n5,0:1\r\n"}) {
    write("help.txt", broken);
    EXPECT_EQ(fatal_text(), "Internal Error: Helpsystem konnte nicht initialisiert werden!") << broken;
  }
}

TEST_F(StartupTest, TooLittleMemoryStops) {
  machine.free_memory = [] { return std::optional<std::uint64_t>(9999); };
  EXPECT_EQ(fatal_text(), cp437("Internal Error: Zu wenig Speicherplatz für Programm VASKOR vorhanden!"));
  machine.free_memory = [] { return std::optional<std::uint64_t>(10000); };
  keys_to_leave();
  EXPECT_EQ(fatal_text(), "no fatal stop");
}

TEST_F(StartupTest, FaultySettingsAreToldAndDefaultsKept) {
  write("vaskor.conf", "no_such_key = 1\n");
  term.push_key(keys::kSpace);  // the notice
  keys_to_leave();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(term.ever_showed("vaskor.conf:1"));
  EXPECT_EQ(term.keys_left(), 0u);
}

// A settings file of thousands of faulty lines is told in one notice that
// fits the screen: its first faults and how many more.
TEST_F(StartupTest, ThousandsOfFaultySettingsFitTheNotice) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "k" + std::to_string(i) + "=1\n";
  write("vaskor.conf", text);
  term.push_key(keys::kSpace);  // the notice
  keys_to_leave();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(term.ever_showed("vaskor.conf:1:"));
  EXPECT_TRUE(term.ever_showed("4995 more faulty"));
  EXPECT_FALSE(term.ever_showed("vaskor.conf:6:"));
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(StartupTest, F1InAMenuShowsTheTextOfItsChapterAndItem) {
  write("help.txt",
        "%%\r\n5,0:1\r\n5,3:2\r\n%%\r\n.1\r\nAlgemeen\r\nText one\r\n.2\r\nDerde punt\r\n"
        "See @1[Algemeen] here\r\n");
  // F1 on item 3: its own text; on item 2: the chapter's general text; in the
  // Edit menu (chapter 4, not in the index): nothing.
  term.push_keys({keys::kSpace, keys::kDown, keys::kDown, keys::kF1, keys::kEsc, keys::kUp, keys::kF1, keys::kEsc,
                  keys::kHome, keys::kEnter, keys::kF1, keys::kEsc, '5', keys::kDown, keys::kEnter});
  run();
  EXPECT_EQ(term.keys_left(), 0u);
  auto popup_at = [&](std::size_t i) { return term.seen.at(i).rows; };
  auto shows = [](const std::vector<std::string>& rows, const std::string& text) {
    for (const auto& r : rows)
      if (r.find(text) != std::string::npos) return true;
    return false;
  };
  // Keys read: start, down, down, F1, [esc in the pop-up] ...
  EXPECT_TRUE(shows(popup_at(4), "Derde punt"));
  EXPECT_TRUE(shows(popup_at(4), "See Algemeen here"));
  EXPECT_TRUE(shows(popup_at(7), "Text one"));
  EXPECT_FALSE(shows(popup_at(11), "Text one"));
  EXPECT_FALSE(shows(popup_at(11), "Derde punt"));
}

}  // namespace
}  // namespace vsk
