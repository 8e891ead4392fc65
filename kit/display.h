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

}  // namespace vsk
