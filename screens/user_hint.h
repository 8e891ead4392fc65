#pragma once
// The cold-start channel check after the channel entry form (1) and the
// device options form (8): the cold-start channel must be in the table.
#include "screens/base/shell_context.h"

namespace vsk {

// Brings the cold-start channel and the channel table into line and shows
// what it changed in a "Hinweise" window.
void do_user_hint(ShellContext& shell, int form_number);

}  // namespace vsk
