#pragma once
// The 16 text attributes every screen uses (background high nibble, foreground low).
#include <array>
#include <cstdint>

namespace vsk {

using Palette = std::array<std::uint8_t, 16>;

namespace pal {
inline constexpr int field = 0;
inline constexpr int current_field = 1;
inline constexpr int text = 2;
inline constexpr int border = 3;
inline constexpr int message_box = 7;
inline constexpr int choice_box = 8;
inline constexpr int menu_border = 9;
inline constexpr int menu_current = 10;
inline constexpr int menu_item = 11;
inline constexpr int help_text = 12;
inline constexpr int help_link = 13;
inline constexpr int help_current_link = 14;
inline constexpr int help_border = 15;
}  // namespace pal

inline constexpr Palette colour_palette{0x1B, 0x7E, 0x17, 0x1F, 0x3F, 0x3C, 0x3F, 0x5F,
                                        0x5F, 0x5F, 0x7E, 0x57, 0x17, 0x1E, 0x7E, 0x1F};
inline constexpr Palette monochrome_palette{0x0F, 0x70, 0x07, 0x0F, 0x78, 0x0F, 0x78, 0x78,
                                            0x0F, 0x0F, 0x78, 0x07, 0x07, 0x0F, 0x70, 0x07};

// What the help window draws with.
struct HelpColours {
  std::uint8_t text = 0x07;
  std::uint8_t link = 0x0F;
  std::uint8_t current_link = 0x70;
  std::uint8_t border = 0x07;
};

inline HelpColours help_colours(const Palette& p) {
  return {p[pal::help_text], p[pal::help_link], p[pal::help_current_link], p[pal::help_border]};
}

}  // namespace vsk
