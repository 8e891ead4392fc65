#pragma once
// The display calls of the kit.
#include <cstdint>

#include "kit/terminal.h"

namespace vsk {

// Clears a rectangle to blanks in one attribute.
void clear_rect(Terminal& t, int top, int left, int height, int width, std::uint8_t attr);
// The cursor shape that follows the insert flag: type 2 on, type 5 off.
CursorShape insert_cursor_shape(const Terminal& t);
// Toggles the insert flag and sets the cursor shape that goes with it.
void toggle_insert(Terminal& t);

// For the time of a form: the cursor shown in the shape of the insert flag
// (a menu hides it), then the shape it had before. Fields that show no
// cursor hide it themselves.
class EditingCursor {
 public:
  explicit EditingCursor(Terminal& t) : t_(t), old_(t.cursor_shape()) { t.set_cursor_shape(insert_cursor_shape(t)); }
  ~EditingCursor() { t_.set_cursor_shape(old_); }
  EditingCursor(const EditingCursor&) = delete;
  EditingCursor& operator=(const EditingCursor&) = delete;

 private:
  Terminal& t_;
  CursorShape old_;
};

}  // namespace vsk
