#pragma once
// vaskor from start-up to its orderly end.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "shell/screen_table.h"

namespace vsk {

inline constexpr const char* kTitleText = "VSK16 - NOVRA - Holland         Versie  1.23        Elvar Pradimon Vintreck";
inline constexpr const char* kHelpFileName = "help.txt";

// What start-up asks of the machine; tests replace it.
struct MachineProbe {
  std::function<std::optional<std::uint64_t>()> free_memory;
  std::function<double()> loop_speed_factor;
  std::function<std::filesystem::path()> settings_file;
  std::function<std::string()> today;  // the local date as a date text
  DataFolders folders;                 // where the installed data files lie
  // setup.vsk; without it the data folders are searched.
  std::function<std::filesystem::path()> setup_file = {};
  bool no_color = false;  // NO_COLOR asks for the monochrome palette
};
// The settings file `chosen` on the command line, when one is.
MachineProbe real_machine(const std::filesystem::path& chosen_settings = {});

// The start-up steps, the start screen, the band screen and the main menu
// until the user leaves; then the screen as it was. Returns 0, or 1 when the
// setup file could not be read and the session ended after its message; the
// fatal stops leave through the kit's FatalStop.
int run_vaskor(Screen& screen, WorkingData& data, const std::vector<std::string>& args, ShellScreens screens,
               const MachineProbe& machine = real_machine());

// The fatal stop texts (CP437).
std::string out_of_memory_text();
std::string help_missing_text();
std::string help_broken_text();
std::string setup_missing_text();

}  // namespace vsk
