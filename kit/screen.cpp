#include "kit/screen.h"

#include <algorithm>

#include "model/cp437.h"

namespace vsk {

SavedArea save_area(const Terminal& t, int top, int left, int height, int width) {
  SavedArea a{top, left, std::max(height, 0), std::max(width, 0), {}};
  a.cells.reserve(static_cast<std::size_t>(a.height) * a.width);
  for (int r = top; r < top + a.height; ++r)
    for (int c = left; c < left + a.width; ++c) a.cells.push_back(t.cell(r, c));
  return a;
}

void restore_area(Terminal& t, const SavedArea& a) {
  if (a.width <= 0) return;
  const std::span<const Cell> cells(a.cells);
  for (int r = 0; r < a.height; ++r)
    t.put_cells(a.top + r, a.left, cells.subspan(static_cast<std::size_t>(r * a.width), static_cast<std::size_t>(a.width)));
}

Border single_border() { return {cp437("┌─┐│┘─└│")}; }
Border double_border() { return {cp437("╔═╗║╝═╚║")}; }

void draw_frame(Terminal& t, int top, int left, int height, int width, const Border& b,
                std::uint8_t attr, std::string_view title, std::string_view prompt) {
  if (height < 2 || width < 2 || b.chars.size() < 8) return;
  auto ch = [&](int i) { return static_cast<std::uint8_t>(b.chars[i]); };
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  t.put(top, left, {ch(0), attr});
  t.put(top, right, {ch(2), attr});
  t.put(bottom, right, {ch(4), attr});
  t.put(bottom, left, {ch(6), attr});
  for (int c = left + 1; c < right; ++c) {
    t.put(top, c, {ch(1), attr});
    t.put(bottom, c, {ch(5), attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    t.put(r, right, {ch(3), attr});
    t.put(r, left, {ch(7), attr});
  }
  const int inner = width - 2;
  if (!title.empty()) {
    std::string_view tt = title.substr(0, static_cast<std::size_t>(inner));
    t.put_text(top, left + 1 + (inner - static_cast<int>(tt.size())) / 2, tt, attr);
  }
  if (!prompt.empty()) t.put_text(bottom, left + 1, prompt.substr(0, static_cast<std::size_t>(inner)), attr);
}

bool Screen::show_help(int chapter, int paragraph) {
  if (chapter <= 0 || !help_) return false;
  return help_(chapter, paragraph);
}

}  // namespace vsk
