#pragma once
// The screen the kit draws on: a grid of PC text cells, a cursor, the keyboard
// and the clock. Backends: ncursesw for people, memory for tests.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "kit/keys.h"
#include "platform/clock.h"

namespace vsk {

// A PC text cell: CP437 character, attribute (background high nibble,
// foreground low nibble).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The kit's cursor types: 2 while insert is on, 5 while overwrite.
enum class CursorShape : int { hidden = 0, type2 = 2, type5 = 5 };

// Video modes the program asks about.
namespace video {
inline constexpr int kColour80 = 3;
inline constexpr int kMonochrome = 7;
inline constexpr int kLines43 = 0x101;
}  // namespace video

class Terminal {
 public:
  virtual ~Terminal() = default;

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Cells outside the grid are ignored on write and read as blank. Inline:
  // a screen is drawn a cell at a time.
  void put(int row, int col, Cell c) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    Cell& cur = grid_[static_cast<std::size_t>(row * cols_ + col)];
    if (cur == c) return;
    cur = c;
    cells_changed(row, col, col);
  }
  // Cells from (row, col) on, clipped to the grid: a row of a window at once.
  void put_cells(int row, int col, std::span<const Cell> cells);
  Cell cell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return {};
    return grid_[static_cast<std::size_t>(row * cols_ + col)];
  }
  // CP437 text in one attribute, clipped at the right edge.
  void put_text(int row, int col, std::string_view cp437, std::uint8_t attr);
  // Fills a rectangle, clipped to the grid.
  void fill(int top, int left, int height, int width, Cell c);

  void set_cursor(int row, int col);
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void set_cursor_shape(CursorShape s);
  CursorShape cursor_shape() const { return shape_; }

  // The keyboard's insert flag; read_key toggles it on Ins, as the BIOS does.
  bool insert_state() const { return insert_; }
  void set_insert_state(bool on) { insert_ = on; }

  // 3 (colour) or 7 (monochrome), or 0x101 once the 43-line mode is on.
  virtual int video_mode() const = 0;
  // 0x101 switches to 43 rows, 3 or 7 back to 25; false when not possible.
  virtual bool set_video_mode(int mode) = 0;

  // Blocks until a key; a BIOS key code.
  virtual Key read_key() = 0;
  // Blocks until a key is there and gives it without reading it: the next
  // read_key returns the same key (field errors wait so, and the key that
  // ends the wait is then typed into the field).
  virtual Key peek_key() = 0;
  virtual bool key_waiting() = 0;
  // Drops the keys typed and not yet read. Called before a box that shows
  // the result of a long operation, so that a key pressed while it ran
  // never answers (and hides) the result.
  virtual void discard_typed_keys() = 0;
  // A tone of the PC timer (divisor of 1193180 Hz) for hundredths of a second.
  virtual void tone(int divisor, int hundredths) = 0;
  // Waits hundredths of a second on the clock.
  virtual void wait(int hundredths);

  // The program's one clock: the kit's waits and tones and the programmer
  // links' time-outs all run on it, so that a test drives a screen and a
  // link on the same virtual time.
  Clock& clock() const { return clock_; }
  // Shows what was drawn, now: for what stays on the screen while the
  // program works. Waiting for a key (read, peek or poll), a time or a tone
  // shows it first by itself.
  virtual void flush() = 0;
  // Gives the terminal back to the user (the fatal stop, the end).
  virtual void restore() {}

  // Ctrl-C: the key never reaches the screen that waits for a key; `hook`
  // runs instead (it may read keys itself, where Ctrl-C is an ordinary key,
  // and may leave by an exception). Empty: Ctrl-C is an ordinary key.
  void set_interrupt_hook(std::function<void()> hook) { interrupt_ = std::move(hook); }

 protected:
  // `clock` must outlive the terminal.
  Terminal(int rows, int cols, Clock& clock);
  void resize_grid(int rows, int cols);
  // One row of the grid, cols() cells.
  std::span<const Cell> grid_row(int row) const {
    return std::span<const Cell>(grid_).subspan(static_cast<std::size_t>(row * cols_), static_cast<std::size_t>(cols_));
  }
  // Backends hear about changes to draw them.
  // The cells first to last of `row` may have changed.
  virtual void cells_changed(int /*row*/, int /*first*/, int /*last*/) {}
  virtual void cursor_changed() {}
  // Applies Ins to the insert flag; backends call it on every key read.
  Key note_key(Key k);
  // Whether `k` goes to the interrupt hook; backends take such a key from
  // their input and then call run_interrupt().
  bool is_interrupt(Key k) const;
  void run_interrupt();

 private:
  Clock& clock_;
  int rows_;
  int cols_;
  std::vector<Cell> grid_;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  CursorShape shape_ = CursorShape::type5;
  bool insert_ = false;
  std::function<void()> interrupt_;
  bool in_interrupt_ = false;
};

}  // namespace vsk
