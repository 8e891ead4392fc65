#pragma once
// Starts the real vaskor in a temporary folder holding copies of the demo files.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_screen.h"
#include "support/test_paths.h"

namespace vsk::e2e {

inline std::filesystem::path vaskor_binary() { return test::program("vaskor"); }

inline std::filesystem::path demo_folder() { return test::source_data() / "demo"; }

// Copies of the demo files (links followed) into `to`.
inline void copy_demo(const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(demo_folder())) {
    auto target = to / entry.path().filename();
    if (entry.is_directory())
      fs::copy(entry.path(), target, fs::copy_options::recursive);
    else
      fs::copy_file(entry.path(), target);
  }
}

inline constexpr const char* band_screen_prompt = "Bereiks keuze met de toets SPACE  of  TAB";

// Past the start screen and the band screen (RETURN on the band shown, whose
// band data file is then loaded) to the main menu; false when a screen did
// not show.
inline bool pass_band_screen(PtyScreen& s) {
  if (!s.wait_for_text(band_screen_prompt)) return false;
  s.send("\r");
  return s.wait_for_texts({"Hoofdmenu", " 5.Programma stoppen"});
}

inline bool to_main_menu(PtyScreen& s) {
  if (!s.wait_for_text("Willekeurige toets drukken voor start")) return false;
  s.send(" ");
  return pass_band_screen(s);
}

struct VaskorRun {
  TempDir dir;
  std::unique_ptr<PtyScreen> screen;

  VaskorRun() { copy_demo(dir.path()); }

  PtyScreen& start(std::vector<std::string> args = {}, int rows = 25, std::vector<std::string> env = {}) {
    screen = std::make_unique<PtyScreen>(
        LaunchOptions{vaskor_binary().string(), std::move(args), dir.path(), rows, 80, std::move(env)});
    return *screen;
  }

  void remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(dir.path()) / name); }
};

}  // namespace vsk::e2e
