#pragma once
// The help window: the text F1 asks for, with its links and one step back.
#include <array>
#include <string_view>

#include "kit/layout.h"
#include "kit/screen.h"
#include "screens/base/help_file.h"

namespace vsk {

inline constexpr std::string_view kHelpWindowBottom =
    "ESC Toets voor stoppen helpfunctie , BACKSPACE vorige helptekst.     ";

// F1: the text of the chapter and paragraph (the chapter's general text when
// the paragraph has none of its own) in the help window until ESC, or until
// a link leads to a text the file does not hold. The whole screen comes back
// as it was. False, with nothing shown, when there is no text.
bool show_help(Screen& screen, HelpFile& help, int chapter, int paragraph);

// The window's layout of a text: "@c[%c] @p[0]" in the text colour, then
// the body as layout text with its links. A fault in the body is the kit's
// layout error, which stops the program.
Layout help_layout(const HelpText& text, const HelpColours& colours);

// The texts to go back to: a ring of two slots, so it holds at most one.
struct HelpHistory {
  std::array<int, 2> slots{};
  int head = 0;
  int tail = 0;

  // Notes the text shown before a link is followed.
  void push(int number);
  bool holds() const { return head != tail; }
  // The text noted last, taken out; only when holds().
  int back();
};

}  // namespace vsk
