#include "kit/menu.h"

#include <algorithm>
#include <cctype>

#include "kit/keys.h"

namespace vsk {

namespace {

std::uint8_t lower_ascii(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

struct MenuBox {
  Screen& s;
  Menu& m;
  int top;
  int left;
  int height;
  int width;
  int first = 0;  // the item on the first row

  void draw() {
    Terminal& t = s.terminal();
    const int n = static_cast<int>(m.items.size());
    first = std::clamp(first, std::max(0, m.current - height + 1), m.current);
    const auto& help = m.items[static_cast<std::size_t>(m.current)].help_line;
    draw_frame(t, top - 1, left - 1, height + 2, width + 2, m.border, m.border_attr, m.title, help);
    for (int r = 0; r < height; ++r) {
      const int i = first + r;
      const std::uint8_t a = i == m.current ? m.current_attr : m.item_attr;
      t.fill(top + r, left, 1, width, {' ', a});
      if (i < n) t.put_text(top + r, left, m.items[static_cast<std::size_t>(i)].text, a);
    }
  }
};

}  // namespace

int menu_help_paragraph(const Menu& m, int item) { return m.help_paragraph.value_or(item + 1); }

int menu_item_for_char(const Menu& m, int from, std::uint8_t ch) {
  if (!std::isalnum(ch)) return -1;
  const int n = static_cast<int>(m.items.size());
  for (int step = 1; step <= n; ++step) {
    const int i = ((from + step) % n + n) % n;
    for (unsigned char c : m.items[static_cast<std::size_t>(i)].text) {
      if (std::isalnum(c)) {
        if (lower_ascii(c) == lower_ascii(ch)) return i;
        break;
      }
    }
  }
  return -1;
}

int run_menu(Screen& s, Menu& m, int row, int col, int min_width) {
  Terminal& t = s.terminal();
  const int n = static_cast<int>(m.items.size());
  if (n == 0) return 0;
  int width = std::max(min_width, static_cast<int>(m.title.size()));
  for (const auto& it : m.items)
    width = std::max({width, static_cast<int>(it.text.size()), static_cast<int>(it.help_line.size())});
  for (const auto& under : s.open_menus())
    if (under.row == row && under.col == col) width = std::max(width, under.width);
  const int height = m.page_rows > 0 ? std::min(m.page_rows, n) : n;
  m.current = std::clamp(m.current, 0, n - 1);
  MenuBox box{s, m, row, col, height, width};
  if (s.watch().menu) s.watch().menu(m);
  s.open_menus().push_back({row, col, width});
  struct Closed {
    Screen& s;
    ~Closed() { s.open_menus().pop_back(); }
  } closed{s};
  const SavedArea under = save_area(t, row - 1, col - 1, height + 2, width + 2);
  const CursorShape old_shape = t.cursor_shape();
  t.set_cursor_shape(CursorShape::hidden);
  int result = -1;
  // RETURN on the current item: 0 or more ends the menu with that value.
  auto start = [&]() -> int {
    MenuItem& item = m.items[static_cast<std::size_t>(m.current)];
    if (item.submenu) {
      // At least as wide as its parent, so no edge of the parent shows beside it.
      const int v = run_menu(s, *item.submenu, row, col, width);
      t.set_cursor_shape(CursorShape::hidden);
      return v != 0 ? v : -1;
    }
    if (item.action) {
      item.action();
      t.set_cursor_shape(CursorShape::hidden);
      return -1;
    }
    return item.value;
  };
  while (result < 0) {
    box.draw();
    const Key k = t.read_key();
    switch (k) {
      case keys::kUp: m.current = (m.current + n - 1) % n; break;
      case keys::kDown: m.current = (m.current + 1) % n; break;
      case keys::kHome: m.current = 0; break;
      case keys::kEnd: m.current = n - 1; break;
      case keys::kPgUp: m.current = std::max(0, m.current - height); break;
      case keys::kPgDn: m.current = std::min(n - 1, m.current + height); break;
      case keys::kEnter: result = start(); break;
      case keys::kEsc: result = 0; break;
      case keys::kF1: s.show_help(m.help_chapter, menu_help_paragraph(m, m.current)); break;
      default:
        if (is_printable(k)) {
          if (int i = menu_item_for_char(m, m.current, key_char(k)); i >= 0) {
            m.current = i;
            box.draw();
            result = start();
          }
        }
    }
  }
  restore_area(t, under);
  t.set_cursor_shape(old_shape);
  t.flush();
  return result;
}

}  // namespace vsk
