#pragma once
// The start screen: VSK and NOVRA in block letters and the programmer line.
#include <string>
#include <vector>

#include "kit/terminal.h"
#include "screens/base/bars.h"
#include "screens/base/palette.h"

namespace vsk {

// The rows of the start screen's layout (CP437), 17 rows from row 0.
std::vector<std::string> start_screen_rows(int programmer_kind);

// Top row of the start screen on a screen of `rows` rows.
inline int start_screen_top(int rows) { return (rows - 23) / 2 + 3; }

// Shows the screen with its help bar, waits for any key with the cursor
// hidden, then puts back what was under it.
void show_start_screen(Terminal& term, const Palette& palette, Bars& bars, int programmer_kind);

}  // namespace vsk
