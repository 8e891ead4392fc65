#include "screens/eprom_menu.h"

#include "model/cp437.h"
#include "screens/eprom_menu_parts.h"

namespace vsk {

void eprom_menu(ShellContext& shell, const ProgrammerAccess& access) {
  if (shell.data.setup.programmer_kind == 1) {
    ps852_eprom_menu(shell, access);
  } else {
    serial_eprom_menu(shell, access);
  }
}

void eprom_menu_screen(ShellContext& shell) {
  Clock& clock = shell.terminal().clock();
  // What the serial port says about itself while opening (a USB adapter
  // that refuses low latency) is worth a look, not an error.
  auto warn = [&shell](const std::string& warning) {
    shell_notice(shell, utf8_to_cp437_marked(warning));
  };
  const ProgrammerAccess access{serial_opener(shell.settings.serial_device, clock, warn), shell.settings.serial_device,
                                parallel_opener(shell.settings.parallel_device, clock),
                                shell.settings.parallel_device};
  eprom_menu(shell, access);
}

}  // namespace vsk
