#include "kit/menu.h"

namespace vsk {
int run_menu(Screen&, Menu&, int, int) { return 0; }
int menu_item_for_char(const Menu&, int, std::uint8_t) { return -1; }
}  // namespace vsk
