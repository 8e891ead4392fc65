#pragma once
// What every screen of vaskor shares while it runs; created once at start-up.
#include <functional>
#include <memory>
#include <string>

#include "formats/data_folders.h"
#include "kit/screen.h"
#include "model/working_data.h"
#include "platform/disk_stations.h"
#include "platform/settings.h"
#include "platform/workshop_log.h"
#include "screens/base/bars.h"
#include "screens/base/field_prompts.h"
#include "screens/base/help_file.h"
#include "screens/base/palette.h"

namespace vsk {

struct Feedback;

// The file name of the save and load screens: a buffer of this many
// characters, of which the screen shows and edits the first 12.
inline constexpr std::size_t kFileNameBufferSize = 58;

struct ShellContext {
  ShellContext(Screen& s, WorkingData& d, Feedback& f) : screen(s), data(d), feedback(f) {}
  // The stations refer to the settings inside it.
  ShellContext(const ShellContext&) = delete;
  ShellContext& operator=(const ShellContext&) = delete;

  Screen& screen;
  WorkingData& data;
  Feedback& feedback;
  Palette palette = kColourPalette;
  Bars bars;
  HelpFile help;
  Settings settings;
  DataFolders folders;                 // where data files are found
  std::function<std::string()> today;  // the local date as a date text
  // Prompt lines and range texts of the forms; the band prompt routine
  // rewrites the frequency rows on every band switch.
  FieldPromptTable prompts = build_field_prompts();
  double loop_speed_factor = 1.0;
  // The disk stations a:, b: and c:; tests put in the simulated twin.
  std::unique_ptr<DiskStations> stations = std::make_unique<FolderStations>(settings);
  // The workshop's log of the settings (none: no rows); a failure to write
  // it is told once per session, after the operation's own result.
  std::unique_ptr<WorkshopLog> workshop_log;
  std::string workshop_log_failure;  // not told yet
  bool workshop_log_failure_told = false;
  // The name last entered in the save or load screen, offered again; blank-padded.
  std::string file_name = std::string(kFileNameBufferSize, ' ');

  Terminal& terminal() { return screen.terminal(); }
  std::uint8_t attr(int entry) const { return palette[static_cast<std::size_t>(entry)]; }
};

// Sets the bars of the shell (see set_bars).
void shell_bars(ShellContext& shell, std::string_view first, std::string_view second, int mode);

// A message box of the shell's convention: centred, width 50, message-box colours.
void shell_message(ShellContext& shell, std::string_view cp437_text);
// Shows the message, waits for any key pressed while it shows (keys typed
// before, during the work it reports on, are dropped) and removes it.
void shell_notice(ShellContext& shell, std::string_view cp437_text);
// A choice box of the shell's convention, asked again while ESC is pressed;
// F1 in it opens help at `help_chapter` (0: none).
int shell_choice(ShellContext& shell, std::string_view title, std::string_view choices, int row, int col,
                 int height, int width, int help_chapter = 0);

// The notice of a screen that is not there yet.
void not_available(ShellContext& shell);
inline constexpr std::string_view kNotAvailableText = " Deze functie is nog niet beschikbaar. ";

}  // namespace vsk
