#pragma once
// F9 of the channel entry form: widen the current band's limits or put the
// standard ones back.
#include "kit/editor.h"
#include "screens/base/shell_context.h"

namespace vsk {

// Asks, switches the band, and shows the form's help bar and the current
// field's prompt again.
void band_limits_menu(ShellContext& shell, Editor& form);

}  // namespace vsk
