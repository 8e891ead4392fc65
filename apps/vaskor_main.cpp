// vaskor: the full-screen editor and EPROM burner.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kit/fatal.h"
#include "kit/ncurses_terminal.h"
#include "screens/band_screen.h"
#include "screens/channel_form.h"
#include "screens/device_options_form.h"
#include "screens/eprom_menu.h"
#include "screens/print_screen.h"
#include "shell/startup.h"

namespace {

constexpr std::string_view usage =
    "Usage: vaskor [/n] [/43]\n"
    "Edits NOVRA parameter sets, burns and reads EPROMs.\n"
    "  /n      monochrome colours\n"
    "  /43     43-line screen while running\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "Reads setup.vsk, vaskor.conf and help.txt from the current folder, else from " VASKOR_DATA_DIR ".\n";

// The screens there are; the rest show their notice (see ShellScreens).
vsk::ShellScreens screen_table() {
  vsk::ShellScreens s;
  s.band_screen = vsk::band_screen;
  s.device_options = vsk::device_options_screen;
  s.printing = vsk::print_screen;
  s.eprom_menu = vsk::eprom_menu_screen;
  s.channel_entry = vsk::channel_entry_screen;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args) {
    if (a == "--help") {
      std::fputs(usage.data(), stdout);
      return 0;
    }
    if (a == "--version") {
      std::puts("vaskor " VASKOR_VERSION);
      return 0;
    }
  }
  std::unique_ptr<vsk::WorkingData> data;
  try {
    data = std::make_unique<vsk::WorkingData>();
  } catch (const std::bad_alloc&) {
    vsk::fatal_exit(nullptr, vsk::internal_error_text(vsk::out_of_memory_text()));
  }
  vsk::SystemClock clock;
  vsk::NcursesTerminal term(clock);
  vsk::TerminalGuard guard(term);
  vsk::Screen screen(term);
  return vsk::run_with_fatal_stop(term, [&] {
    try {
      return vsk::run_vaskor(screen, *data, args, screen_table());
    } catch (const std::bad_alloc&) {
      vsk::fatal_stop(vsk::out_of_memory_text());
    }
  });
}
