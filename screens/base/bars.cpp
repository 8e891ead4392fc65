#include "screens/base/bars.h"

#include "model/cp437.h"
#include "screens/base/bar_text.h"

namespace vsk {
namespace {

// Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
struct BorderGlyphs {
  std::uint8_t top_left, top, top_right, right, bottom_right, bottom, bottom_left, left;
};

BorderGlyphs bar_border() {
  static const std::string g = cp437("┌─╖║╝═╘│");
  auto b = [](char c) { return static_cast<std::uint8_t>(c); };
  return {b(g[0]), b(g[1]), b(g[2]), b(g[3]), b(g[4]), b(g[5]), b(g[6]), b(g[7])};
}

// A framed bar: border rows `top` and `top + lines + 1`, the text lines between.
void draw_bar(Terminal& term, const Palette& palette, int top, const std::string* lines[], int count) {
  const auto g = bar_border();
  const std::uint8_t border = palette[pal::kBorder];
  const int width = static_cast<int>(kBarWidth);
  term.put(top, 0, {g.top_left, border});
  term.fill(top, 1, 1, width, {g.top, border});
  term.put(top, width + 1, {g.top_right, border});
  for (int i = 0; i < count; ++i) {
    int row = top + 1 + i;
    term.put(row, 0, {g.left, border});
    term.fill(row, 1, 1, width, {' ', palette[pal::kField]});
    term.put_text(row, 1, centre_text(*lines[i]).substr(0, kBarWidth), palette[pal::kField]);
    term.put(row, width + 1, {g.right, border});
  }
  int bottom = top + count + 1;
  term.put(bottom, 0, {g.bottom_left, border});
  term.fill(bottom, 1, 1, width, {g.bottom, border});
  term.put(bottom, width + 1, {g.bottom_right, border});
}

}  // namespace

void repaint_bars(Terminal& term, const Palette& palette, const Bars& bars) {
  if (bars.title_open) {
    const std::string* lines[] = {&bars.title};
    draw_bar(term, palette, 0, lines, 1);
  }
  if (bars.help_open) {
    const std::string* lines[] = {&bars.help_first, &bars.help_second};
    draw_bar(term, palette, term.rows() - 4, lines, 2);
  }
}

void set_bars(Terminal& term, const Palette& palette, Bars& bars, std::string_view first, std::string_view second,
              int mode) {
  if (mode == kBarModeTitle) {
    bars.title_open = true;
    bars.title = first;
    const std::string* lines[] = {&bars.title};
    draw_bar(term, palette, 0, lines, 1);
  } else {
    bars.help_open = true;
    bars.help_first = first;
    bars.help_second = second;
    const std::string* lines[] = {&bars.help_first, &bars.help_second};
    draw_bar(term, palette, term.rows() - 4, lines, 2);
  }
}

}  // namespace vsk
