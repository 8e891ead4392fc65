#include "kit/display.h"

namespace vsk {

void clear_rect(Terminal& t, int top, int left, int height, int width, std::uint8_t attr) {
  t.fill(top, left, height, width, {' ', attr});
}

CursorShape insert_cursor_shape(const Terminal& t) {
  return t.insert_state() ? CursorShape::type2 : CursorShape::type5;
}

void toggle_insert(Terminal& t) {
  t.set_insert_state(!t.insert_state());
  t.set_cursor_shape(insert_cursor_shape(t));
}

}  // namespace vsk
