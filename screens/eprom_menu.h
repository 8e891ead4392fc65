#pragma once
// Main menu item 3: the EPROM menu of the programmer kind the setup record
// names, the serial menu (PGS 49, PROM 1000) or the PS 852 menu. Each chooses
// the EPROM type, burns the working image and reads an EPROM into it.
#include "screens/base/shell_context.h"
#include "screens/programmer_access.h"

namespace vsk {

// Returns when the user leaves with ESC or declines the first prompt.
void eprom_menu(ShellContext& shell, const ProgrammerAccess& access);

// The screen table's entry: the built-in programmers, the devices of the
// settings, on the terminal's clock.
void eprom_menu_screen(ShellContext& shell);

}  // namespace vsk
