#pragma once
// The settings file "vaskor.conf": the few things the OS adapters need that the
// 16-byte setup record cannot hold (device paths, printer, disk stations) and
// the texts the converter puts into reproduced data. One reader for all
// programs.
//
// Format: one `key = value` per line; a line whose first non-blank character
// is '#' is a comment; blank lines are ignored; blanks around key and value
// are trimmed. A '#' inside a value belongs to the value.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user_folders.h"
#include "platform/workshop_log_setting.h"

namespace vsk {

inline constexpr std::string_view kSettingsFileName = "vaskor.conf";
// Larger settings files are refused as a whole.
inline constexpr std::size_t kMaxSettingsSize = 64u << 10;
// Longest producer or contact text (the printout header's field width).
inline constexpr std::size_t kSettingsTextMax = 49;

enum class PrinterKind { spooler, device, file };

// Where printed pages go: "lp" (default queue) or "lp:QUEUE" hands them to the
// spooler, an absolute path writes to a printer device, "file:PATH" appends
// to a file (a simulated printer).
struct PrinterSetting {
  PrinterKind kind = PrinterKind::spooler;
  std::string target;  // queue name (empty: default queue), device or file path
};

struct Settings {
  // "sim" (optionally "sim:OPTIONS") names the simulated programmer.
  std::string serial_device = "/dev/ttyS0";
  std::string parallel_device = "/dev/parport0";
  PrinterSetting printer;
  std::filesystem::path station_a = "/media/floppy0";
  std::filesystem::path station_b = "/media/floppy1";
  // Empty unless the settings file names one: then station c: is "vskdat"
  // in the user's data folder (see station_c_folder).
  std::filesystem::path station_c;
  // CP437 texts.
  std::string producer = "Radio service";
  std::string contact;
  WorkshopLogSetting workshop_log;  // the default file in the user's data folder
};

// The defaults.
Settings default_settings();

// Faulty lines told one by one; the others are counted in one more error.
inline constexpr std::size_t kSettingsErrorsTold = 5;

// Reads the settings file. A missing file gives the defaults and no error;
// one that is a folder, cannot be read or is larger than kMaxSettingsSize
// gives the defaults and says so.
// Each faulty line is reported as "vaskor.conf:7: unknown key 'foo'" (file
// name and line number) and leaves that key at its default; after
// kSettingsErrorsTold of them, "vaskor.conf: 12 more faulty lines ..." counts
// the rest.
Settings load_settings(const std::filesystem::path& file, std::vector<std::string>& errors);

// The folder of the settings every user of the machine shares.
inline constexpr std::string_view kSystemSettingsFolder = "/etc/vaskor";

// Where vaskor.conf and setup.vsk are looked for, in order: the current
// folder (an empty path), the user's settings folder ($XDG_CONFIG_HOME/vaskor),
// /etc/vaskor, then the shipped data folders `shipped`.
std::vector<std::filesystem::path> settings_folders(const Environment& env,
                                                    const std::vector<std::filesystem::path>& shipped);
// The same for this process and the installed data folders.
std::vector<std::filesystem::path> settings_folders();

// `name` in the first of `folders` that holds it; an empty path when none
// does (the caller then uses the defaults).
std::filesystem::path find_settings_file(std::string_view name, const std::vector<std::filesystem::path>& folders);
// vaskor.conf: the file `chosen` on the command line when one is, else the
// first found in settings_folders().
std::filesystem::path find_settings_file(const std::filesystem::path& chosen = {});

// The lines that name the files in use, as --version prints them:
// "settings: /home/tech/.config/vaskor/vaskor.conf" (or "settings: none
// found, the defaults hold") and, when `with_setup`, "setup: ..." for
// setup.vsk. `chosen` is the settings file of the command line.
std::string settings_files_report(const std::filesystem::path& chosen, bool with_setup);

// The folder of station c:: the one the settings name, else "vskdat" in the
// user's data folder, made with its parents when `make` is set (a folder the
// settings name is never made: it may be a mount point). The error says why
// there is none (no HOME).
UserFolderPath station_c_folder(const Settings& settings, bool make, const Environment& env = process_environment());

// True for "sim" and "sim:..." device names.
bool is_simulated_device(std::string_view device);

}  // namespace vsk
