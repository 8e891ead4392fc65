// The real winvsk where it cannot open its window, and on a refused command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "fixtures.h"
#include "vsk/run_vsk.h"

namespace vsk {
namespace {

// Sets or clears environment variables for one run and puts them back.
class EnvOverride {
 public:
  EnvOverride(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value) ::setenv(name, value, 1);
      else ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::filesystem::path winvsk_binary() { return test::vsk_binary().parent_path() / "winvsk"; }

constexpr const char* kBatchHint = "winvsk --batch FILE... converts without a window (see winvsk --help)\n";

TEST(WinvskStart, WithoutADisplaySaysSoAndPointsToBatch) {
  if (!std::filesystem::is_regular_file(winvsk_binary())) GTEST_SKIP() << "winvsk is not built";
  struct Case {
    const char* what;
    const char* display;
    const char* platform;
    std::string first_line;
  } cases[] = {
      {"nothing set", nullptr, nullptr, "winvsk: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
      // A display number nobody serves: Qt's own fatal error, turned into ours.
      {"unreachable", ":97", "xcb", "winvsk: the display cannot be opened\n"},
      {"unknown platform", nullptr, "no-such-platform", "winvsk: the display cannot be opened\n"},
  };
  test::TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnvOverride env{{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", c.platform}};
    const auto r = test::run_program(winvsk_binary(), {}, dir.path());
    EXPECT_EQ(r.status, 2) << r.err;  // ended by its own exit, not by abort()
    EXPECT_NE(r.err.find(c.first_line + kBatchHint), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(test::folder_names(dir.path()).empty());  // no core file, nothing written
}

TEST(WinvskStart, RefusedCommandLines) {
  if (!std::filesystem::is_regular_file(winvsk_binary())) GTEST_SKIP() << "winvsk is not built";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--batch"}, "winvsk: --batch needs at least one FILE (see winvsk --help)\n"},
      {{"--batch", "--no-txt"}, "winvsk: --batch needs at least one FILE (see winvsk --help)\n"},
      {{"--no-txt", "x.dat"}, "winvsk: --no-txt needs --batch (see winvsk --help)\n"},
      // Unknown options are named as such in both modes, never opened as files.
      {{"--frobnicate", "x.dat"}, "winvsk: unknown option '--frobnicate' (see winvsk --help)\n"},
      {{"-x"}, "winvsk: unknown option '-x' (see winvsk --help)\n"},
      {{"x.dat", "-x"}, "winvsk: unknown option '-x' (see winvsk --help)\n"},
      {{"--batch", "--frobnicate", "x.dat"}, "winvsk: unknown option '--frobnicate' (see winvsk --help)\n"},
      {{"--batch", "-x", "x.dat"}, "winvsk: unknown option '-x' (see winvsk --help)\n"},
      {{"--settings", "none.conf", "x.dat"}, "winvsk: --settings none.conf: no such file\n"},
      {{"--batch", "--settings", "none.conf", "x.dat"},
       "winvsk: --settings: File does not exist: none.conf (see winvsk --help)\n"},
  };
  test::TempFolder dir, runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A window could open: what is refused is refused before it does.
    const auto r = test::run_program(winvsk_binary(), c.args, dir.path(),
                                     {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.path().string()});
    EXPECT_EQ(r.status, 2);
    // Qt may have warned about the session first.
    EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
    EXPECT_EQ(r.err.find("Opening"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(test::folder_names(dir.path()).empty());
}

}  // namespace
}  // namespace vsk
