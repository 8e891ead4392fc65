#pragma once
// The screens behind the menu items. vaskor_screens() fills the table with
// the program's screens; every entry left alone shows the notice of a screen
// that is not there yet. Tests put in their own to see what a menu starts.
#include <functional>

#include "screens/base/shell_context.h"

namespace vsk {

using ShellScreen = std::function<void(ShellContext&)>;

struct ShellScreens {
  ShellScreen admin_data = not_available;
  ShellScreen identification = not_available;
  ShellScreen device_options = not_available;  // includes the cold-start channel check after it
  ShellScreen channel_entry = not_available;   // includes the cold-start channel check after it
  ShellScreen band_screen = not_available;
  ShellScreen printing = not_available;
  ShellScreen eprom_menu = not_available;
  ShellScreen save_screen = not_available;
  ShellScreen load_screen = not_available;
};

// The screens vaskor runs.
ShellScreens vaskor_screens();

}  // namespace vsk
