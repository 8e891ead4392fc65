#pragma once
// The EPROM menu of the PS 852 on the printer port, and of any programmer
// kind that is tested as it is when the menu opens.
#include "eprom/programmer_kinds.h"
#include "screens/base/shell_context.h"
#include "screens/programmer_access.h"

namespace vsk {

void ps852_eprom_menu(ShellContext& shell, const ProgrammerAccess& access, const ProgrammerKind& kind);

}  // namespace vsk
