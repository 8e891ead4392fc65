#pragma once
// The band screen "Frequentie" (form 2): the band is chosen, and the band
// data file of that band becomes the parameter set.
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

// Runs the one-field form until ESC or RETURN, switches to the band shown
// and loads its band data file: read, then decoded whatever the read gave
// (a failed read leaves the image as it was).
void band_screen(ShellContext& shell);

inline constexpr std::string_view kBandScreenHelpFirst =
    " ESC = Stoppen invoer       RETURN = Stoppen invoer      F1 = Help functie  ";

}  // namespace vsk
