#pragma once
// Main menu item 2: the printer test, then both pages of the current
// parameters on the printer of the settings.
#include "platform/printer.h"
#include "screens/base/shell_context.h"

namespace vsk {

// Prints on `printer`. Stops before sending anything when the user chooses
// "Stoppen" or the conversion cannot complete; a failed print is told.
void print_parameters(ShellContext& shell, Printer& printer);

// The screen table's entry: the printer of the settings.
void print_screen(ShellContext& shell);

}  // namespace vsk
