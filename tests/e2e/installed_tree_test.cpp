// The installed programs as a new user meets them: run from an empty folder of
// their own, finding their data only in the installed tree. The tree is the
// one named by VASKOR_INSTALLED_BIN (its bin folder): an unpacked package or a
// `cmake --install` prefix that was moved afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "e2e/pty_screen.h"
#include "e2e/vaskor_fixture.h"
#include "support/test_paths.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

namespace fs = std::filesystem;

fs::path installed_bin() {
  const char* bin = std::getenv("VASKOR_INSTALLED_BIN");
  return bin ? fs::path(bin) : fs::path();
}

class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    if (installed_bin().empty()) GTEST_SKIP() << "VASKOR_INSTALLED_BIN names no installed tree";
    bin_ = installed_bin();
    prefix_ = bin_.parent_path();
    data_ = prefix_ / "share" / "vaskor";
  }

  test::RunResult run(const char* program, const std::vector<std::string>& args) {
    return test::run_program(bin_ / program, args, work_.path(), env_);
  }
  fs::path work() const { return work_.path(); }
  fs::path home() const { return home_.path(); }

  TempDir work_, home_;
  // A new user: a home folder of the test's own, no XDG folder named.
  std::vector<std::string> env_{"HOME=" + home_.path(), "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_STATE_HOME="};
  fs::path bin_, prefix_, data_;
};

TEST_F(InstalledTree, HoldsProgramsDataManPagesCompletionAndDesktopEntry) {
  for (const char* f : {"bin/vsk", "bin/vaskor", "bin/winvsk", "share/vaskor/help.txt", "share/vaskor/setup.vsk",
                        "share/vaskor/vaskor.conf", "share/vaskor/hmobz1.nvr", "share/vaskor/hdata70o.nvr",
                        "share/man/man1/vsk.1.gz", "share/man/man1/vaskor.1.gz", "share/man/man1/winvsk.1.gz",
                        "share/bash-completion/completions/vsk", "share/applications/winvsk.desktop",
                        "share/icons/hicolor/scalable/apps/winvsk.svg", "share/mime/packages/vaskor.xml",
                        "share/metainfo/invalid.vaskor.winvsk.metainfo.xml", "share/doc/vaskor/copyright",
                        "share/doc/vaskor/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
  // A tree in a .../usr has the machine's settings in the etc/ beside it, as
  // the package has them in /etc; any other prefix has none there.
  const fs::path system_settings = prefix_.parent_path() / "etc" / "vaskor" / "vaskor.conf";
  EXPECT_EQ(fs::is_regular_file(system_settings), prefix_.filename() == "usr") << system_settings;
}

// Neither the checkout nor the build folder may leak into what is shipped.
TEST_F(InstalledTree, NamesNoPathOfTheBuild) {
  const std::string source = test::source_data().parent_path().string();
  const std::string build = test::build_dir().string();
  for (const auto& e : fs::recursive_directory_iterator(prefix_)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(source), std::string::npos) << e.path() << " names " << source;
    EXPECT_EQ(bytes.find(build), std::string::npos) << e.path() << " names " << build;
  }
}

TEST_F(InstalledTree, VskShowsBuildsConvertsAndBurnsWithTheInstalledData) {
  const std::string band = (data_ / "hdata2u.nvr").string();
  auto shown = run("vsk", {"show", band});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("2m (146-162MHz)"), std::string::npos) << shown.out;

  auto json = run("vsk", {"show", "--json", band});
  ASSERT_EQ(json.status, 0) << json.err;
  std::ofstream(work() / "set.json") << json.out;
  // The firmware template comes from share/vaskor: the work folder has none.
  auto built = run("vsk", {"build", "set.json", "--dat", "job.dat", "--bin", "job.bin"});
  ASSERT_EQ(built.status, 0) << built.err;

  auto converted = run("vsk", {"convert", "job.dat"});
  EXPECT_EQ(converted.status, 0) << converted.err;
  for (const char* f : {"job.int", "job.txt"}) EXPECT_TRUE(fs::is_regular_file(work() / f)) << f;

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"burn", "job.dat", "--port", "sim"}, {"verify", "job.dat", "--port", "sim"},
        {"read", "-o", "back.bin", "--port", "sim"}}) {
    auto r = run("vsk", args);
    EXPECT_EQ(r.status, 0) << args.front() << ": " << r.err;
  }
  EXPECT_EQ(test::slurp(work() / "back.bin"), test::slurp(work() / "job.bin"));
  // Each left its row in the log made on first use in the user's data folder.
  EXPECT_TRUE(fs::is_regular_file(home() / ".local/share/vaskor/workshop.sqlite"));
  auto logged = run("vsk", {"log", "--image", "job.bin"});
  EXPECT_EQ(logged.status, 0) << logged.err;
  EXPECT_EQ(std::count(logged.out.begin(), logged.out.end(), '\n'), 4) << logged.out;
  // The simulated chip lives in the user's state folder, not the work folder.
  EXPECT_TRUE(fs::is_regular_file(home() / ".local/state/vaskor/sim-eprom.bin"));
  EXPECT_FALSE(fs::exists(work() / ".sim-eprom.bin"));
}

TEST_F(InstalledTree, WinvskConvertsWithoutAWindow) {
  auto json = run("vsk", {"show", "--json", (data_ / "hdata4.nvr").string()});
  ASSERT_EQ(json.status, 0) << json.err;
  std::ofstream(work() / "set.json") << json.out;
  ASSERT_EQ(run("vsk", {"build", "set.json", "--bin", "radio.bin"}).status, 0);
  auto r = run("winvsk", {"--batch", "radio.bin"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::is_regular_file(work() / "radio.dat"));
}

// Without a settings file of the user's, the first save makes station c:.
TEST_F(InstalledTree, VaskorStartsOnTheInstalledDataSavesAndEnds) {
  PtyScreen s(LaunchOptions{(bin_ / "vaskor").string(), {}, work().string(), 25, 80, env_});
  ASSERT_TRUE(to_main_menu(s)) << s.screen_text();
  s.send("4");
  ASSERT_TRUE(s.wait_for_text(" 2. Data van file lezen")) << s.screen_text();
  s.send("1");
  ASSERT_TRUE(s.wait_for_texts({"Opslaan op file", "Station : c:"})) << s.screen_text();
  s.send("first.dat");
  ASSERT_TRUE(s.wait_for_text("Filenaam: FIRST.DAT")) << s.screen_text();
  s.send(keys::kEnter);
  const fs::path saved = home() / ".local/share/vaskor/vskdat/FIRST.DAT";
  ASSERT_TRUE(s.wait_until([&] { return fs::exists(saved) && !s.screen_contains("Opslaan op file"); }))
      << s.screen_text();
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(" 2. Data van file lezen"); })) << s.screen_text();
  s.send("5");
  ASSERT_TRUE(s.wait_for_texts({"Wilt U het programma verlaten?", " ja "})) << s.screen_text();
  s.send(keys::kDown);
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace vsk::e2e
