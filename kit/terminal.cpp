#include "kit/terminal.h"

#include <algorithm>

namespace vsk {

Terminal::Terminal(int rows, int cols, Clock& clock)
    : clock_(clock), rows_(rows), cols_(cols), grid_(rows * cols) {}

void Terminal::wait(int hundredths) {
  if (hundredths > 0) clock_.sleep_for(Micros{static_cast<std::int64_t>(hundredths) * 10'000});
}

void Terminal::resize_grid(int rows, int cols) {
  std::vector<Cell> g(rows * cols);
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) g[r * cols + c] = grid_[r * cols_ + c];
  grid_ = std::move(g);
  rows_ = rows;
  cols_ = cols;
  cursor_row_ = std::min(cursor_row_, rows - 1);
  cursor_col_ = std::min(cursor_col_, cols - 1);
}

void Terminal::put_cells(int row, int col, std::span<const Cell> cells) {
  if (row < 0 || row >= rows_) return;
  if (col < 0) {
    if (static_cast<std::size_t>(-col) >= cells.size()) return;
    cells = cells.subspan(static_cast<std::size_t>(-col));
    col = 0;
  }
  if (col >= cols_) return;
  cells = cells.first(std::min(cells.size(), static_cast<std::size_t>(cols_ - col)));
  Cell* to = grid_.data() + static_cast<std::ptrdiff_t>(row) * cols_ + col;
  int first = -1, last = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (to[i] == cells[i]) continue;
    to[i] = cells[i];
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
  }
  if (first >= 0) cells_changed(row, col + first, col + last);
}

void Terminal::put_text(int row, int col, std::string_view cp437, std::uint8_t attr) {
  for (unsigned char ch : cp437) put(row, col++, {ch, attr});
}

void Terminal::fill(int top, int left, int height, int width, Cell c) {
  for (int r = top; r < top + height; ++r)
    for (int col = left; col < left + width; ++col) put(r, col, c);
}

void Terminal::set_cursor(int row, int col) {
  cursor_row_ = std::clamp(row, 0, rows_ - 1);
  cursor_col_ = std::clamp(col, 0, cols_ - 1);
  cursor_changed();
}

void Terminal::set_cursor_shape(CursorShape s) {
  shape_ = s;
  cursor_changed();
}

Key Terminal::note_key(Key k) {
  if (k == keys::kIns) insert_ = !insert_;
  return k;
}

bool Terminal::is_interrupt(Key k) const { return k == keys::kCtrlC && interrupt_ && !in_interrupt_; }

void Terminal::run_interrupt() {
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{in_interrupt_};
  in_interrupt_ = true;
  interrupt_();
}

}  // namespace vsk
