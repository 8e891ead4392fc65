#include "shell/screen_table.h"

#include "screens/admin_screens.h"
#include "screens/band_screen.h"
#include "screens/channel_form.h"
#include "screens/device_options_form.h"
#include "screens/eprom_menu.h"
#include "screens/file_screens.h"
#include "screens/print_screen.h"

namespace vsk {

ShellScreens vaskor_screens() {
  ShellScreens s;
  s.admin_data = run_admin_screen;
  s.identification = run_identification_screen;
  s.band_screen = band_screen;
  s.device_options = device_options_screen;
  s.printing = print_screen;
  s.eprom_menu = eprom_menu_screen;
  s.channel_entry = channel_entry_screen;
  s.save_screen = save_data_screen;
  s.load_screen = load_data_screen;
  return s;
}

}  // namespace vsk
