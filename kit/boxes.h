#pragma once
// Message box, choice box and text pop-up. Positions and sizes are those of
// the content; the border lies around it. A row or column of -1 centres.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/screen.h"

namespace vsk {

// Shows a message (CP437) wrapped at blanks; it stays until the next call.
// A new box replaces the old (what was under the old comes back first); an
// empty text only removes the box. Height -1: as many lines as the text needs.
void message_box(Screen& s, std::string_view text, int row = -1, int col = -1, int height = -1,
                 int width = 50, std::uint8_t attr = 0x70, const Border& border = single_border());

// Lines of at most `width` characters, broken at blanks (a word longer than
// the width is cut).
std::vector<std::string> wrap_text(std::string_view text, int width);

// The choices, one per line of `choices` ('\n'); returns the 1-based line
// chosen with RETURN, 0 after ESC. A title of several lines ('\n') has its
// first line in the top edge and the others inside above the choices; the
// box is widened to show each title line whole (trailing blanks aside). Up/Down move, a printable key goes to the
// next choice beginning with it, F1 asks for the general help text of
// `help_chapter` (paragraph 0).
int choice_box(Screen& s, std::string_view title, std::string_view choices, int row, int col,
               int height, int width, std::uint8_t attr, int help_chapter = 0,
               const Border& border = single_border());

// A text that scrolls with Up/Down/PgUp/PgDn until ESC; "Press Escape" on the
// bottom edge. Lines end with '\n'.
void text_popup(Screen& s, std::string_view title, std::string_view text, int row, int col,
                int height, int width, std::uint8_t attr, int help_chapter = 0,
                const Border& border = single_border());

}  // namespace vsk
