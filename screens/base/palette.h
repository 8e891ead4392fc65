#pragma once
// The 16 text attributes every screen uses (background high nibble, foreground low).
#include <array>
#include <cstdint>

namespace vsk {

using Palette = std::array<std::uint8_t, 16>;

namespace pal {
inline constexpr int kField = 0;
inline constexpr int kCurrentField = 1;
inline constexpr int kText = 2;
inline constexpr int kBorder = 3;
inline constexpr int kMessageBox = 7;
inline constexpr int kChoiceBox = 8;
inline constexpr int kMenuBorder = 9;
inline constexpr int kMenuCurrent = 10;
inline constexpr int kMenuItem = 11;
inline constexpr int kHelpText = 12;
inline constexpr int kHelpLink = 13;
inline constexpr int kHelpCurrentLink = 14;
inline constexpr int kHelpBorder = 15;
}  // namespace pal

inline constexpr Palette kColourPalette{0x1B, 0x7E, 0x17, 0x1F, 0x3F, 0x3C, 0x3F, 0x5F,
                                        0x5F, 0x5F, 0x7E, 0x57, 0x17, 0x1E, 0x7E, 0x1F};
inline constexpr Palette kMonochromePalette{0x0F, 0x70, 0x07, 0x0F, 0x78, 0x0F, 0x78, 0x78,
                                            0x0F, 0x0F, 0x78, 0x07, 0x07, 0x0F, 0x70, 0x07};

// What the help window draws with.
struct HelpColours {
  std::uint8_t text = 0x07;
  std::uint8_t link = 0x0F;
  std::uint8_t current_link = 0x70;
  std::uint8_t border = 0x07;
};

inline HelpColours help_colours(const Palette& p) {
  return {p[pal::kHelpText], p[pal::kHelpLink], p[pal::kHelpCurrentLink], p[pal::kHelpBorder]};
}

}  // namespace vsk
