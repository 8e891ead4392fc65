#pragma once
// Until the band screen exists: the band data file of the current band
// becomes the parameter set, so that there is something to edit and burn.
#include "screens/base/shell_context.h"

namespace vsk {

// Loads the band data file of `band` (the device option) and decodes it;
// nothing happens when the file is not found.
void load_band_data(ShellContext& shell);

}  // namespace vsk
