#include "shell/startup.h"

#include <cstdlib>
#include <sstream>

#include "formats/data_folders.h"
#include "formats/setup_file.h"
#include "image/image_build.h"
#include "kit/display.h"
#include "kit/fatal.h"
#include "kit/kit_feedback.h"
#include "model/cp437.h"
#include "platform/file_read.h"
#include "platform/local_date.h"
#include "platform/settings.h"
#include "screens/help_window.h"
#include "screens/start_screen.h"
#include "shell/machine.h"
#include "shell/menus.h"
#include "shell/start_options.h"

namespace vsk {

std::string out_of_memory_text() { return cp437("Zu wenig Speicherplatz für Programm VASKOR vorhanden!"); }
std::string help_missing_text() { return "Helpfile HELP.TXT nicht gefunden!"; }
std::string help_broken_text() { return "Helpsystem konnte nicht initialisiert werden!"; }
std::string setup_missing_text() {
  return cp437(
      "   File setup.vsk kann nicht göffnet werden !            Abruch mit beliebiger Taste              ");
}

MachineProbe real_machine(const std::filesystem::path& chosen_settings) {
  // NO_COLOR set to any text but the empty one, as that convention asks.
  const char* no_color = std::getenv("NO_COLOR");
  return {free_memory_bytes,
          measure_loop_speed_factor,
          [chosen_settings] { return find_settings_file(chosen_settings); },
          local_today,
          {},
          [] { return find_settings_file(kSetupFileName, settings_folders()); },
          no_color != nullptr && *no_color != '\0'};
}

namespace {

// Far more than any help file: its index alone is at most 65536 cells.
constexpr std::size_t kMaxHelpFileSize = 4u << 20;

// The screen's help hook points into the shell; it must not outlive it.
struct HelpHookReset {
  Screen& screen;
  ~HelpHookReset() { screen.set_help({}); }
};

// Likewise the terminal's Ctrl-C hook.
struct InterruptHookReset {
  Terminal& term;
  ~InterruptHookReset() { term.set_interrupt_hook({}); }
};

void open_help(ShellContext& shell) {
  auto file = find_data_file(kHelpFileName, shell.folders);
  if (!file) fatal_stop(help_missing_text());
  // Read whole and kept in memory, so that a pipe or a device in its place
  // cannot stop the program.
  std::string text;
  if (!read_file(*file, kMaxHelpFileSize + 1, text).ok()) fatal_stop(help_missing_text());
  if (text.size() > kMaxHelpFileSize) fatal_stop(help_broken_text());
  auto stream = std::make_unique<std::istringstream>(std::move(text), std::ios::binary);
  if (load_help_index(shell.help, std::move(stream), kHelpBodyLimit, help_colours(shell.palette)) != 0)
    fatal_stop(help_broken_text());
  shell.screen.set_help(
      [&shell](int chapter, int paragraph) { return show_help(shell.screen, shell.help, chapter, paragraph); });
}

// Faulty lines of the settings file are told; their keys keep the defaults.
void read_settings(ShellContext& shell, const MachineProbe& machine) {
  std::vector<std::string> errors;
  shell.settings = load_settings(machine.settings_file(), errors);
  if (const UserFolderPath c = station_c_folder(shell.settings, false); !c.ok()) errors.push_back(c.error);
  shell.workshop_log = make_workshop_log(shell.settings.workshop_log);
  if (errors.empty()) return;
  std::string text;
  for (const auto& e : errors) {
    if (!text.empty()) text += "  ";
    text += utf8_to_cp437_marked(e);
  }
  shell_notice(shell, text);
}

// Steps from the setup file on; false when it is missing.
bool read_setup(ShellContext& shell, const MachineProbe& machine) {
  std::optional<std::filesystem::path> file;
  if (!machine.setup_file) file = find_data_file(kSetupFileName, shell.folders);
  else if (auto found = machine.setup_file(); !found.empty()) file = found;
  std::string notice;
  if (!file || !read_setup_file(*file, shell.data.setup, &notice).ok()) {
    shell_notice(shell, setup_missing_text());
    return false;
  }
  // A record of another size than 16 bytes is taken, but not in silence.
  if (!notice.empty()) shell_notice(shell, utf8_to_cp437_marked(notice));
  read_settings(shell, machine);
  return true;
}

// False when the session ended for want of the setup file.
bool run_session(ShellContext& shell, const ShellScreens& screens, const MachineProbe& machine) {
  shell_bars(shell, kTitleText, "", kBarModeTitle);
  if (!read_setup(shell, machine)) return false;
  // From here on Ctrl-C asks whether to leave (before, any key ends anyway).
  Terminal& term = shell.terminal();
  InterruptHookReset reset_interrupt{term};
  term.set_interrupt_hook([&shell] { leave_question_anywhere(shell); });
  show_start_screen(shell.terminal(), shell.palette, shell.bars, shell.data.setup.programmer_kind);
  screens.band_screen(shell);
  run_main_menu_loop(shell, screens);
  return true;
}

}  // namespace

int run_vaskor(Screen& screen, WorkingData& data, const std::vector<std::string>& args, ShellScreens screens,
               const MachineProbe& machine) {
  Terminal& term = screen.terminal();
  const double loop_speed = machine.loop_speed_factor();
  reset_parameters(data, machine.today());
  auto free = machine.free_memory();
  if (free && *free < kMinFreeMemory) fatal_stop(out_of_memory_text());

  const auto options = parse_start_options(args);
  Palette palette = kColourPalette;
  if (term.video_mode() == video::kMonochrome || options.monochrome || machine.no_color) palette = kMonochromePalette;

  KitFeedback feedback(screen, palette[pal::kMessageBox]);
  // The field prompt table is built with the context; every band switch
  // from here on (band screen, decoded images, band limits) rewrites its
  // two frequency prompts.
  ShellContext shell{screen, data, feedback};
  feedback.on_band_limits = [&shell](std::int32_t lower, std::int32_t upper) {
    band_prompts(shell.prompts, lower, upper);
  };
  shell.palette = palette;
  shell.loop_speed_factor = loop_speed;
  shell.folders = machine.folders;
  shell.today = machine.today;
  HelpHookReset reset_help{screen};
  open_help(shell);

  const int mode = term.video_mode();
  const int rows = term.rows();
  const auto saved = save_area(term, 0, 0, rows, term.cols());
  clear_rect(term, 0, 0, rows, term.cols(), shell.attr(pal::kText));
  bool mode43 = false;
  if (options.rows43) {
    mode43 = term.set_video_mode(video::kLines43);
    if (term.rows() != rows) clear_rect(term, 0, 0, term.rows(), term.cols(), shell.attr(pal::kText));
  }

  bool whole = true;
  try {
    whole = run_session(shell, screens, machine);
  } catch (const LeaveRequested&) {
    // Confirmed on some screen: the same orderly end as from the main menu.
  }

  if (mode43) term.set_video_mode(mode);
  restore_area(term, saved);
  term.flush();
  return whole ? 0 : 1;
}

}  // namespace vsk
