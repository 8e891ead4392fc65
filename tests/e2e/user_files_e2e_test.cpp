// Where the real programs find the settings and keep the user's files: the
// settings and setup files in their order, the simulated chip in the user's
// state folder, station c: in the user's data folder, made on first use.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/vaskor_fixture.h"
#include "support/fs_faults.h"
#include "support/lone_program.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

namespace fs = std::filesystem;

// A home folder, a work folder, and the programs run there with only that
// home: no XDG variable of the caller leaks in.
struct NewUser {
  test::LoneProgram vsk{"vsk"};
  test::LoneProgram vaskor{"vaskor"};
  TempDir home_dir, work_dir;
  std::vector<std::string> env{"HOME=" + home_dir.path(), "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_STATE_HOME="};

  fs::path home() const { return home_dir.path(); }
  fs::path work() const { return work_dir.path(); }
  test::RunResult run(const fs::path& program, const std::vector<std::string>& args) const {
    return test::run_program(program, args, work(), env);
  }
};

void put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// What the programs find when nothing else is there: the machine's own file,
// if this machine has the package installed.
std::string system_or(const char* name, const std::string& none) {
  const fs::path file = fs::path("/etc/vaskor") / name;
  return fs::exists(file) ? file.string() : none;
}

TEST(SettingsFiles, FirstFoundIsUsedAndNamedByVersion) {
  struct Case {
    const char* where;
    const char* config_home;  // XDG_CONFIG_HOME below the home folder, or nullptr
    const char* folder;       // where the two files are put, below the home folder ("" the work folder)
  } cases[] = {
      {"current folder", nullptr, ""},
      {"user folder", nullptr, ".config/vaskor"},
      {"XDG_CONFIG_HOME", "cfg", "cfg/vaskor"},
      {"nowhere", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    NewUser u;
    if (c.config_home) u.env.push_back("XDG_CONFIG_HOME=" + (u.home() / c.config_home).string());
    std::string settings = system_or("vaskor.conf", "none found, the defaults hold");
    std::string setup = system_or("setup.vsk", "none found");
    if (c.folder) {
      const fs::path dir = *c.folder ? u.home() / c.folder : u.work();
      put(dir / "vaskor.conf", "producer = Found\n");
      put(dir / "setup.vsk", std::string(16, 'C'));
      settings = (dir / "vaskor.conf").string();
      setup = (dir / "setup.vsk").string();
    }
    // A settings file in the config folder when the files are in the work folder: the work folder wins.
    if (c.folder && !*c.folder) put(u.home() / ".config/vaskor/vaskor.conf", "");
    const std::string report = "settings: " + settings + "\nsetup: " + setup + "\n";
    auto r = u.run(u.vsk.path(), {"--version"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "vsk " VASKOR_VERSION "\n" + report);
    r = u.run(u.vaskor.path(), {"--version"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "vaskor " VASKOR_VERSION "\n" + report);
  }
}

TEST(SettingsFiles, ShippedSetupAndSettingsAreTheLastResort) {
  NewUser u;
  // The build's own programs, whose share/vaskor holds the shipped files.
  const fs::path data = (test::program("vsk").parent_path() / VASKOR_DATA_FROM_BIN).lexically_normal();
  const auto r = u.run(test::program("vsk"), {"--version"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "vsk " VASKOR_VERSION "\nsettings: " + system_or("vaskor.conf", (data / "vaskor.conf").string()) +
                       "\nsetup: " + system_or("setup.vsk", (data / "setup.vsk").string()) + "\n");
}

TEST(SettingsFiles, ChosenFileWinsAndAMissingOneIsRefused) {
  NewUser u;
  put(u.work() / "vaskor.conf", "serial_device = sim:eprom=found.bin\n");
  put(u.work() / "mine.conf", "serial_device = sim:eprom=chosen.bin\n");
  const auto erased = u.run(u.vsk.path(), {"erase", "--settings", "mine.conf"});
  EXPECT_EQ(erased.status, 0) << erased.err;
  EXPECT_TRUE(fs::exists(u.work() / "chosen.bin"));
  EXPECT_FALSE(fs::exists(u.work() / "found.bin"));
  auto r = u.run(u.vaskor.path(), {"--settings", "mine.conf", "--version"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("settings: " + (u.work() / "mine.conf").string() + "\n"), std::string::npos) << r.out;
  struct Case {
    fs::path program;
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {u.vaskor.path(), {"--settings", "none.conf"}, "vaskor: --settings none.conf: no such file\n"},
      {u.vaskor.path(), {"--settings"}, "vaskor: --settings needs a FILE (see vaskor --help)\n"},
      {u.vsk.path(), {"erase", "--settings", "none.conf"}, "vsk: --settings: File does not exist: none.conf"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.err);
    r = u.run(c.program, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  }
}

TEST(SimulatedChip, KeptInTheStateFolderNotTheCurrentOne) {
  NewUser u;
  fs::copy_file(test::source_data() / "hdata2u.nvr", u.work() / "hdata2u.nvr");
  fs::copy_file(test::source_data() / "hmobz1.nvr", u.work() / "hmobz1.nvr");
  auto r = u.run(u.vsk.path(), {"burn", "hdata2u.nvr", "--port", "sim"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path chip = u.home() / ".local/state/vaskor/sim-eprom.bin";
  EXPECT_EQ(fs::file_size(chip), 8192u);
  // Another folder reads the same chip.
  TempDir elsewhere;
  r = test::run_program(u.vsk.path(), {"read", "-o", "back.dat", "--port", "sim"}, elsewhere.path(), u.env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(fs::path(elsewhere.path()) / "back.dat"));
  EXPECT_EQ(test::folder_entries(u.work()), (std::vector<std::string>{"hdata2u.nvr", "hmobz1.nvr"}));
  // XDG_STATE_HOME moves it; without HOME or that there is no place, and the
  // message says how to name one.
  u.env.push_back("XDG_STATE_HOME=" + (u.home() / "state").string());
  EXPECT_EQ(u.run(u.vsk.path(), {"erase", "--port", "sim"}).status, 0);
  EXPECT_TRUE(fs::exists(u.home() / "state/vaskor/sim-eprom.bin"));
  // The log has a place of its own, so that only the chip is without one.
  u.env = {"HOME=", "XDG_STATE_HOME=", "XDG_DATA_HOME=" + (u.home() / "data").string()};
  r = u.run(u.vsk.path(), {"erase", "--port", "sim"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vsk: the simulated EPROM has no file: HOME is not set (nor XDG_STATE_HOME); name one with "
            "sim:eprom=PATH\n");
}

// A new user with no settings file anywhere: the build's vaskor takes the
// shipped data, and the first save makes station c: in the data folder.
TEST(StationC, NewUsersFirstSaveMakesTheDataFolder) {
  NewUser u;
  PtyScreen s(LaunchOptions{test::program("vaskor").string(), {}, u.work().string(), 25, 80, u.env});
  ASSERT_TRUE(to_main_menu(s)) << s.screen_text();
  s.send("4");
  ASSERT_TRUE(s.wait_for_text(" 2. Data van file lezen")) << s.screen_text();
  s.send("1");
  ASSERT_TRUE(s.wait_for_texts({"Opslaan op file", "Station : c:", "\\VASKOR\\vskdat\\"})) << s.screen_text();
  s.send("job.dat");
  ASSERT_TRUE(s.wait_for_text("Filenaam: JOB.DAT")) << s.screen_text();
  s.send(keys::kEnter);
  const fs::path saved = u.home() / ".local/share/vaskor/vskdat/JOB.DAT";
  ASSERT_TRUE(s.wait_until([&] { return fs::exists(saved) && !s.screen_contains("Opslaan op file"); }))
      << s.screen_text();
  EXPECT_FALSE(s.screen_contains("Directory niet aanwezig"));
  EXPECT_EQ(fs::file_size(saved), 1007u);
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(" 2. Data van file lezen"); })) << s.screen_text();
  s.send("5");
  ASSERT_TRUE(s.wait_for_texts({"Wilt U het programma verlaten?", " ja "})) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(test::folder_entries(u.work()).empty());
}

TEST(StationC, WithoutHomeTheStartSaysSo) {
  NewUser u;
  u.env = {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_STATE_HOME="};
  PtyScreen s(LaunchOptions{test::program("vaskor").string(), {}, u.work().string(), 25, 80, u.env});
  EXPECT_TRUE(s.wait_for_text("HOME is not set")) << s.screen_text();
}

}  // namespace
}  // namespace vsk::e2e
