#pragma once
// Main menu item 3: the EPROM menu of the programmer kind in the setup record,
// the serial menu (PGS 49, PROM 1000) or the PS 852 menu. Each chooses the
// EPROM type, burns the working image and reads an EPROM into it.
#include <string>

#include "eprom/programmer_device.h"
#include "screens/base/shell_context.h"

namespace vsk {

// How the menus reach their programmer. The device texts are shown in the
// menus as they stand in the settings ("sim" names the simulated twin).
struct ProgrammerAccess {
  SerialOpener serial;
  std::string serial_device;
  ParallelOpener parallel;
  std::string parallel_device;
};

// Returns when the user leaves with ESC or declines the first prompt.
void eprom_menu(ShellContext& shell, const ProgrammerAccess& access);

// The screen table's entry: the devices of the settings, on the monotonic clock.
void eprom_menu_screen(ShellContext& shell);

}  // namespace vsk
