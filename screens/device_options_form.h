#pragma once
// The device options form "Gerätespezifische Optionen" (form 8): the
// radio's general parameters, edited in place.
#include "screens/base/shell_context.h"

namespace vsk {

// Builds the form from the working variables, runs it until ESC, closes it.
void run_device_options_form(ShellContext& shell);

// Edit item 3: the form, then the cold-start channel check.
void device_options_screen(ShellContext& shell);

inline constexpr std::string_view kDeviceOptionsHelpFirst =
    " ESC = Stoppen invoer     F4 = Edit Tontabelle  F5 = Ansicht der Tontabelle ";
inline constexpr std::string_view kDeviceOptionsHelpSecond = "  F1 = Helpfunctie   ";

}  // namespace vsk
