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

// What a run of the demo leaves in its folder (the simulated EPROM, printed
// pages, files saved on a disk station): not part of the demo data, so a
// copy leaves it out and every test starts from the shipped files.
inline bool left_by_a_demo_run(const std::filesystem::path& p, bool in_station) {
  const auto name = p.filename().string();
  if (name == ".sim-eprom.bin" || p.extension() == ".prn") return true;
  return in_station && name != ".gitkeep";
}

// Copies of the demo files (links followed) into `to`.
inline void copy_demo_folder(const std::filesystem::path& from, const std::filesystem::path& to, bool station) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (left_by_a_demo_run(entry.path(), station)) continue;
    auto target = to / entry.path().filename();
    if (entry.is_directory()) {
      // The demo's disk stations (vaskor.conf) ship empty.
      const auto name = entry.path().filename().string();
      copy_demo_folder(entry.path(), target, name == "vskdat" || name.starts_with("floppy-"));
    } else {
      fs::copy_file(entry.path(), target);
    }
  }
}

inline void copy_demo(const std::filesystem::path& to) { copy_demo_folder(demo_folder(), to, false); }

inline constexpr const char* kBandScreenPrompt = "Bereiks keuze met de toets SPACE  of  TAB";

// Past the start screen and the band screen (RETURN on the band shown, whose
// band data file is then loaded) to the main menu; false when a screen did
// not show.
inline bool pass_band_screen(PtyScreen& s) {
  if (!s.wait_for_text(kBandScreenPrompt)) return false;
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
  std::filesystem::path program = vaskor_binary();

  VaskorRun() { copy_demo(dir.path()); }

  PtyScreen& start(std::vector<std::string> args = {}, int rows = 25, std::vector<std::string> env = {}) {
    screen = std::make_unique<PtyScreen>(
        LaunchOptions{program.string(), std::move(args), dir.path(), rows, 80, std::move(env)});
    return *screen;
  }

  void remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(dir.path()) / name); }
};

}  // namespace vsk::e2e
