#pragma once
// F9 of the channel entry form: widen the current band's limits or put the
// standard ones back.
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

inline constexpr std::string_view kBandLimitsWarningUtf8 =
    "Achtung! Für die Einhaltung der HF-Parameter bei Frequenzen außerhalb der Standard-Bandgrenzen wird nicht "
    "garantiert! Bitte beliebige Taste betätigen.";

// Asks, switches the band, and shows the channel form's help bar of this
// menu; the form then takes the prompts of the limits now in force.
void band_limits_menu(ShellContext& shell);

}  // namespace vsk
