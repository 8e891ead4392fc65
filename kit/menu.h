#pragma once
// Vertical menus with sub-menus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/screen.h"

namespace vsk {

struct Menu;

struct MenuItem {
  std::string text;       // CP437
  std::string help_line;  // shown in the bottom edge while current
  std::shared_ptr<Menu> submenu;
  std::function<void()> action;
  int value = 0;
};

struct Menu {
  std::string title;  // in the top edge
  int help_chapter = 0;
  // F1 asks for this paragraph on every item; without it, for the item's
  // number (first item 1).
  std::optional<int> help_paragraph;
  std::vector<MenuItem> items;
  std::uint8_t item_attr = 0x07;
  std::uint8_t current_attr = 0x70;
  std::uint8_t border_attr = 0x07;
  Border border = single_border();
  int current = 0;    // the item last used, where the next run starts
  int page_rows = 0;  // rows shown; 0: all items
};

// Runs the menu with its content's top-left at row, col; returns the value of
// the item that ended it, 0 after ESC. Sub-menus open at the same position on
// their item last used; ESC there returns to the parent, an item value other
// than 0 ends the parent too. After an action the menu is drawn again. The
// area under the menu is restored when it ends. The box is at least
// min_width columns wide inside its border, and at least as wide as a menu on
// show at the same place.
int run_menu(Screen& s, Menu& m, int row, int col, int min_width = 0);

// The paragraph F1 asks for on item `item` (from 0).
int menu_help_paragraph(const Menu& m, int item);

// The item a printable key starts: the next one after `from` (wrapping) whose
// text, leading blanks and signs passed over, begins with the letter or digit,
// case ignored; -1 when none.
int menu_item_for_char(const Menu& m, int from, std::uint8_t ch);

}  // namespace vsk
