// vaskor: the full-screen editor and EPROM burner.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_folders.h"
#include "kit/fatal.h"
#include "kit/ncurses_terminal.h"
#include "kit/terminal_check.h"
#include "platform/settings.h"
#include "shell/start_options.h"
#include "shell/startup.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// "the current folder (/home/tech), /usr/bin, /usr/share/vaskor"
std::string searched_text(const vsk::DataFolders& folders) {
  std::error_code ec;
  std::string text = "the current folder (" + std::filesystem::current_path(ec).string() + ")";
  for (const auto& dir : folders.installed) text += ", " + dir.string();
  return text;
}

void print_usage(const vsk::DataFolders& folders) {
  std::string places;
  std::error_code ec;
  places += "  the current folder (" + std::filesystem::current_path(ec).string() + ")\n";
  for (const auto& dir : folders.installed) places += "  " + dir.string() + "\n";
  std::printf(
      "Usage: vaskor [/n] [/43] [--settings FILE]\n"
      "Edits NOVRA parameter sets, burns and reads EPROMs.\n"
      "  /n               monochrome colours (also when NO_COLOR is set)\n"
      "  /43              43-line screen while running\n"
      "  --settings FILE  read the settings from FILE instead of the vaskor.conf found\n"
      "  --help           this text\n"
      "  --version        the version, and the settings and setup files in use\n"
      "Looks for help.txt, the templates and the band data files in\n"
      "%s"
      "in this order, and for vaskor.conf and setup.vsk in the current folder,\n"
      "$XDG_CONFIG_HOME/vaskor (~/.config/vaskor), /etc/vaskor, then the last folder above.\n"
      "Item 5 of the main menu and Ctrl-C ask whether to leave; ESC in the main menu shows\n"
      "it again.\n"
      "Exit status: 0 after leaving through the main menu, 1 when the data files are missing,\n"
      "setup.vsk cannot be read, the terminal (TERM) cannot show the screen or is left too small,\n"
      "2 for a refused command line, 3 when the terminal's input ended or it hung up, 70 after\n"
      "an internal error.\n"
      "See vaskor(1).\n",
      places.c_str());
}

// The screen's data must be there before the terminal is taken over: the help
// file is the one the program cannot start without.
bool data_files_found(const vsk::DataFolders& folders) {
  if (vsk::find_data_file(vsk::kHelpFileName, folders)) return true;
  std::fprintf(stderr,
               "vaskor: the data files are missing: %s is not in %s.\n"
               "Start vaskor in a folder that holds help.txt, setup.vsk and vaskor.conf, or install them\n"
               "(see vaskor --help).\n",
               vsk::kHelpFileName, searched_text(folders).c_str());
  return false;
}

// A --settings FILE that is not there is a mistake on the command line, not a
// reason to run on the defaults.
bool settings_file_readable(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return true;
  std::fprintf(stderr, "vaskor: --settings %s: %s\n", file.c_str(),
               std::filesystem::exists(file, ec) ? "not a file" : "no such file");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const vsk::DataFolders folders;
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      print_usage(folders);
      return 0;
    }
  }
  std::vector<std::string> start_args;
  for (const auto& a : args)
    if (a != "--version") start_args.push_back(a);
  if (const auto unknown = vsk::unknown_start_argument(start_args)) {
    if (*unknown == "--settings")
      std::fprintf(stderr, "vaskor: --settings needs a FILE (see vaskor --help)\n");
    else
      std::fprintf(stderr, "vaskor: unknown argument '%s' (see vaskor --help)\n", unknown->c_str());
    return kExitUsage;
  }
  const vsk::StartOptions options = vsk::parse_start_options(args);
  if (!options.settings_file.empty() && !settings_file_readable(options.settings_file)) return kExitUsage;
  if (start_args.size() != args.size()) {
    std::printf("vaskor %s\n%s", VASKOR_VERSION, vsk::settings_files_report(options.settings_file, true).c_str());
    return 0;
  }
  if (!data_files_found(folders)) return kExitFailure;
  if (const auto why = vsk::terminal_refusal()) {
    std::fprintf(stderr, "vaskor: %s.\n", why->c_str());
    return kExitFailure;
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
      return vsk::run_vaskor(screen, *data, args, vsk::vaskor_screens(), vsk::real_machine(options.settings_file));
    } catch (const std::bad_alloc&) {
      vsk::fatal_stop(vsk::out_of_memory_text());
    }
  });
}
