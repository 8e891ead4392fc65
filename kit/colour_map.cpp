#include "kit/colour_map.h"

namespace vsk {

short curses_colour(int pc) {
  // PC order: black, blue, green, cyan, red, magenta, brown, grey.
  static constexpr short kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pc & 7];
}

ColourSpec colour_for_attr(std::uint8_t attr, int colours) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  ColourSpec s;
  s.bg = curses_colour(bg);
  s.blink = (attr & 0x80) != 0;
  if (colours >= 16) {
    s.fg = static_cast<short>(curses_colour(fg) + (fg & 8));
  } else {
    s.fg = curses_colour(fg);
    s.bold = (fg & 8) != 0;
  }
  return s;
}

short pair_for_attr(std::uint8_t attr, int colours) {
  const ColourSpec s = colour_for_attr(attr, colours);
  const int fgs = colours >= 16 ? 16 : 8;
  return static_cast<short>(1 + s.bg * fgs + s.fg);
}

int pairs_needed(int colours) { return colours >= 16 ? 8 * 16 : 8 * 8; }

}  // namespace vsk
