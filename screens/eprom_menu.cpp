#include "screens/eprom_menu.h"

#include "model/cp437.h"
#include "screens/ps852_eprom_menu.h"
#include "screens/serial_eprom_menu.h"

namespace vsk {

void eprom_menu(ShellContext& shell, const ProgrammerAccess& access) {
  const ProgrammerKind& kind = access.kinds.for_setup(shell.data.setup.programmer_kind);
  switch (kind.menu) {
    case EpromMenuStyle::ps852: ps852_eprom_menu(shell, access, kind); break;
    case EpromMenuStyle::serial: serial_eprom_menu(shell, access, kind); break;
  }
}

void eprom_menu_screen(ShellContext& shell) {
  const ProgrammerKinds kinds = builtin_programmer_kinds();
  // What the serial port says about itself while opening (a USB adapter
  // that refuses low latency) is worth a look, not an error.
  auto warn = [&shell](const std::string& warning) { shell_notice(shell, utf8_to_cp437_marked(warning)); };
  const ProgrammerAccess access{kinds, shell.settings, shell.terminal().clock(), warn};
  eprom_menu(shell, access);
}

}  // namespace vsk
