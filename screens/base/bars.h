#pragma once
// The title bar at the top and the two-line help bar at the bottom of every screen.
#include <string>
#include <string_view>

#include "kit/terminal.h"
#include "screens/base/palette.h"

namespace vsk {

inline constexpr int kBarModeTitle = 1;

// What the bars show; kept from their first use to the end of the program.
struct Bars {
  bool title_open = false;
  bool help_open = false;
  std::string title;
  std::string help_first;
  std::string help_second;
};

// Mode 1 sets the title bar from `first`; any other mode sets both help-bar lines.
// Texts are CP437; each is shown centred in the 78-character field. The bars
// show with what follows them (a wait for a key, a message box, a flush), so
// that a screen and its bars reach the terminal in one update.
void set_bars(Terminal& term, const Palette& palette, Bars& bars, std::string_view first,
              std::string_view second, int mode);

// Draws both bars again (after something covered them).
void repaint_bars(Terminal& term, const Palette& palette, const Bars& bars);

// The standard help-bar texts (CP437).
namespace bar_texts {
inline constexpr std::string_view kMenuFirst = "Starten van het menu met cijfers of met RETURN, Kiezen met cursor     ";
inline constexpr std::string_view kMenuSecond = "Terug naar het vorige menu met ESCAPE    F1 = Helpfunctie  ";
inline constexpr std::string_view kLeaveFirst = " Kiezen met Cursor     Starten met RETURN  ";
inline constexpr std::string_view kQuestionFirst = " Kiezen met cursor     Starten met RETURN  ";
inline constexpr std::string_view kQuestionSecond = "  ";
inline constexpr std::string_view kFileScreenFirst = "    ESC = stoppen                         F1 = Helpfunctie   ";
inline constexpr std::string_view kStartScreenFirst = "Willekeurige toets drukken voor start.....";
// Over a window that waits for any key.
inline constexpr std::string_view kPressKeyFirst = "Druk op een willekeurige toets....";
}  // namespace bar_texts

}  // namespace vsk
