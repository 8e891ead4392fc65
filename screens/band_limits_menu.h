#pragma once
// F9 of the channel entry form: widen the current band's limits or put the
// standard ones back.
#include "screens/form_context.h"

namespace vsk {

inline constexpr std::string_view band_limits_warning_utf8 =
    "Achtung! Für die Einhaltung der HF-Parameter bei Frequenzen außerhalb der Standard-Bandgrenzen wird nicht "
    "garantiert! Bitte beliebige Taste betätigen.";

// Asks, switches the band, and shows the menu's own help bar and the
// current field's prompt again.
void band_limits_menu(FormContext& form, Editor& e);

}  // namespace vsk
