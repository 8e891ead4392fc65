#pragma once
// The EPROM menu of the serial programmers (PGS 49, PROM 1000), and of any
// programmer kind that is set up as they are.
#include "eprom/programmer_kinds.h"
#include "screens/base/shell_context.h"
#include "screens/programmer_access.h"

namespace vsk {

void serial_eprom_menu(ShellContext& shell, const ProgrammerAccess& access, const ProgrammerKind& kind);

}  // namespace vsk
