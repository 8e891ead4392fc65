#pragma once
// PC text attributes to curses colours, as pure functions.
#include <cstdint>

namespace vsk {

// Curses colour numbers and attributes for one PC attribute.
struct ColourSpec {
  short fg = 7;
  short bg = 0;
  bool bold = false;   // bright foreground on an 8-colour terminal
  bool blink = false;  // background bit 7
  friend bool operator==(const ColourSpec&, const ColourSpec&) = default;
};

// `colours` is the terminal's COLORS: 16 or more gives bright colours 8-15.
ColourSpec colour_for_attr(std::uint8_t attr, int colours);
// The curses colour number of a PC colour 0-7 (PC is BGR, curses RGB).
short curses_colour(int pc_colour);
// The colour pair of an attribute (1-based; pair 0 stays the default).
short pair_for_attr(std::uint8_t attr, int colours);
// How many pairs pair_for_attr uses.
int pairs_needed(int colours);

}  // namespace vsk
