#include "kit/editor.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "kit/display.h"
#include "kit/fatal.h"

namespace vsk {

Editor::Editor(Screen& s, Layout l) : screen_(s), layout_(std::move(l)) {
  if (!layout_.closed()) fatal_stop("editor opened on an open layout", "sed_Open");
}

void Editor::set_attributes(std::uint8_t field, std::uint8_t text, std::uint8_t current) {
  field_attr_ = field;
  text_attr_ = text;
  current_attr_ = current;
}

void Editor::set_position(int row, int col) {
  row_ = row;
  col_ = col;
}

void Editor::set_size(int height, int width) {
  height_ = height;
  width_ = width;
}

int Editor::height() const { return height_ < 0 ? layout_.height() : height_; }
int Editor::width() const { return width_ < 0 ? layout_.width() : width_; }

void Editor::set_border(const Border& b, std::uint8_t attr) {
  border_ = b;
  border_attr_ = attr;
}

void Editor::set_title(std::string_view t) { title_ = t; }

void Editor::set_prompt(std::string_view p) {
  prompt_ = p;
  if (painted_) draw_prompt();
}

void Editor::set_prompt_line(int row, int col, int width, std::uint8_t attr) {
  prompt_line_ = PromptLine{row, col, width, attr};
  if (painted_) draw_prompt();
}

// Not flushed: what waits for a key shows the screen first, and a prompt
// cleared by one field's exit and set by the next field's enter then costs
// no output.
void Editor::draw_prompt() {
  if (!prompt_line_) {
    if (border_) draw_border();
    return;
  }
  const PromptLine& p = *prompt_line_;
  std::string text = prompt_.substr(0, static_cast<std::size_t>(std::max(0, p.width)));
  text.resize(static_cast<std::size_t>(std::max(0, p.width)), ' ');
  terminal().put_text(row_ + p.row, col_ + p.col, text, p.attr);
}

void Editor::save_area() {
  const int b = border_ ? 1 : 0;
  saved_ = vsk::save_area(terminal(), row_ - b, col_ - b, height() + 2 * b, width() + 2 * b);
}

void Editor::restore_area() {
  if (!saved_) return;
  vsk::restore_area(terminal(), *saved_);
  saved_.reset();
  terminal().flush();
}

void Editor::draw_border() {
  if (!border_) return;
  draw_frame(terminal(), row_ - 1, col_ - 1, height() + 2, width() + 2, *border_, border_attr_,
             title_, prompt_line_ ? std::string_view{} : std::string_view{prompt_});
}

void Editor::repaint_border() {
  draw_border();
  terminal().flush();
}

void Editor::load_fields() {
  loaded_ = true;
  for (int i = 0; i < field_count(); ++i) {
    Field& f = field(i);
    if (f.routines.screen_enter) f.routines.screen_enter(*this, f);
  }
}

void Editor::paint() {
  if (!loaded_) load_fields();
  painted_ = true;
  Terminal& t = terminal();
  if (border_)
    draw_frame(t, row_ - 1, col_ - 1, height() + 2, width() + 2, *border_, border_attr_, title_,
               prompt_line_ ? std::string_view{} : std::string_view{prompt_});
  const int h = height();
  const int w = width();
  std::vector<Cell> cells(static_cast<std::size_t>(std::max(w, 0)));
  for (int r = 0; r < h; ++r) {
    const std::span<const LayoutCell> line = layout_.row(scroll_ + r);
    for (int c = 0; c < w; ++c) {
      const LayoutCell lc = c < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c)] : LayoutCell{};
      cells[static_cast<std::size_t>(c)] = {lc.ch, lc.attr < 0 ? text_attr_ : static_cast<std::uint8_t>(lc.attr)};
    }
    t.put_cells(row_ + r, col_, cells);
  }
  draw_fields();
  if (prompt_line_) draw_prompt();
  if (paint_hook) paint_hook(*this);
  place_cursor();
}

Field& Editor::field(int i) {
  if (i < 0 || i >= field_count()) fatal_stop("no such field", "sed_GetField");
  return layout_.fields()[static_cast<std::size_t>(i)];
}

const Field& Editor::field(int i) const {
  if (i < 0 || i >= field_count()) fatal_stop("no such field", "sed_GetField");
  return layout_.fields()[static_cast<std::size_t>(i)];
}

void Editor::draw_field(int i) {
  // Before the first paint the window has no place on the screen yet.
  if (!painted_) return;
  const Field& f = field(i);
  const int r = f.row - scroll_;
  if (r < 0 || r >= height()) return;
  const std::uint8_t attr = i == current_ ? current_attr_ : field_attr_;
  const std::string s = f.shown();
  for (int p = 0; p < static_cast<int>(s.size()); ++p) {
    if (f.col + p >= width()) break;
    terminal().put(row_ + r, col_ + f.col + p, {static_cast<std::uint8_t>(s[p]), attr});
  }
}

void Editor::draw_fields() {
  for (int i = 0; i < field_count(); ++i) draw_field(i);
}

void Editor::refresh_field(int i) {
  Field& f = field(i);
  if (f.routines.screen_exit) f.routines.screen_exit(*this, f);
  if (f.routines.screen_enter) f.routines.screen_enter(*this, f);
  draw_field(i);
}

void Editor::place_cursor() {
  if (current_ < 0) return;
  const Field& f = field(current_);
  const int r = f.row - scroll_;
  if (r < 0 || r >= height()) return;
  terminal().set_cursor(row_ + r, col_ + f.column_of(f.cursor));
}

int Editor::run() {
  if (screen_.watch().editor) screen_.watch().editor(*this);
  exit_ = false;
  result_ = 0;
  load_fields();
  current_ = first_field();
  if (current_ < 0) {
    paint();
    return 0;
  }
  scroll_to(field(current_).row);
  paint();
  enter_current();
  for (;;) {
    while (!exit_) {
      place_cursor();
      handle_key(terminal().read_key());
    }
    if (exit_current()) break;
    exit_ = false;
  }
  for (int i = 0; i < field_count(); ++i) {
    Field& f = field(i);
    if (f.routines.screen_exit) f.routines.screen_exit(*this, f);
  }
  const int done = current_;
  current_ = -1;
  draw_field(done);
  terminal().flush();
  return result_;
}

void Editor::set_exit(int result) {
  result_ = result;
  exit_ = true;
}

void Editor::handle_key(Key k) {
  if (key_hook && key_hook(*this, k)) return;
  if (current_ >= 0) {
    Field& f = field(current_);
    if (f.routines.key && f.routines.key(*this, f, k)) return;
    if (!f.routines.default_keys) return;
  }
  default_key(k);
}

void Editor::default_key(Key k) {
  if (current_ < 0) {
    if (k == keys::kEsc) set_exit(0);
    return;
  }
  Field& f = field(current_);
  switch (k) {
    case keys::kEsc: set_exit(0); return;
    case keys::kLeft: set_field_cursor(f.cursor - 1); return;
    case keys::kRight: set_field_cursor(f.cursor + 1); return;
    case keys::kHome: set_field_cursor(0); return;
    case keys::kEnd: {
      const auto last = f.record.find_last_not_of(' ');
      set_field_cursor(last == std::string::npos ? 0 : static_cast<int>(last) + 1);
      return;
    }
    case keys::kBackspace:
      if (f.cursor > 0) {
        set_field_cursor(f.cursor - 1);
        delete_char();
      }
      return;
    case keys::kDel: delete_char(); return;
    // read_key has toggled the flag already.
    case keys::kIns: terminal().set_cursor_shape(insert_cursor_shape(terminal())); return;
    case keys::kUp:
    case keys::kShiftTab:
      if (int p = next_field(current_, -1); p >= 0) goto_field(p);
      return;
    case keys::kDown:
    case keys::kTab:
      if (int n = next_field(current_, +1); n >= 0) goto_field(n);
      return;
    case keys::kEnter:
      if (int n = next_field(current_, +1); n >= 0) goto_field(n);
      else set_exit(current_ + 1);
      return;
    case keys::kPgUp: page(-1); return;
    case keys::kPgDn: page(+1); return;
    case keys::kF1: screen_.show_help(help_chapter_, current_ + 1); return;
    default: break;
  }
  if (is_printable(k)) {
    if (terminal().insert_state()) insert_char(key_char(k));
    else put_char(key_char(k));
  }
}

int Editor::first_field() const { return next_field(-1, +1); }
int Editor::last_field() const { return next_field(field_count(), -1); }

int Editor::next_field(int from, int dir) const {
  const auto& fs = layout_.fields();
  for (int i = from + dir; i >= 0 && i < field_count(); i += dir)
    if (!fs[static_cast<std::size_t>(i)].is_protected) return i;
  return -1;
}

int Editor::nearest_field(int from, int drow, int dcol) const {
  const auto& fs = layout_.fields();
  if (from < 0 || from >= field_count()) return -1;
  const Field& here = fs[static_cast<std::size_t>(from)];
  int best = -1;
  long best_score = 0;
  for (int i = 0; i < field_count(); ++i) {
    const Field& f = fs[static_cast<std::size_t>(i)];
    if (i == from || f.is_protected) continue;
    const int dr = f.row - here.row;
    const int dc = f.col - here.col;
    long score;
    if (drow != 0) {
      if (dr * drow <= 0) continue;
      score = std::labs(dr) * 1000L + std::labs(dc);
    } else {
      if (dr != 0 || dc * dcol <= 0) continue;
      score = std::labs(dc);
    }
    if (best < 0 || score < best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

bool Editor::exit_current() {
  if (current_ < 0) return true;
  Field& f = field(current_);
  return f.routines.exit ? f.routines.exit(*this, f) : true;
}

void Editor::enter_current() {
  if (current_ < 0) return;
  Field& f = field(current_);
  if (f.routines.enter) f.routines.enter(*this, f);
  place_cursor();
}

bool Editor::goto_field(int i) {
  if (i < 0 || i >= field_count()) return false;
  if (i == current_) return true;
  if (!exit_current()) return false;
  const int old = current_;
  current_ = i;
  field(i).cursor = 0;
  if (old >= 0) draw_field(old);
  scroll_to(field(i).row);
  draw_field(i);
  enter_current();
  return true;
}

std::string Editor::field_text(int i) const {
  if (i < 0 || i >= field_count()) return {};
  return layout_.fields()[static_cast<std::size_t>(i)].record;
}

void Editor::set_field_text(int i, std::string_view text) {
  set_record(field(i), text);
  draw_field(i);
}

void Editor::set_field_cursor(int pos) {
  if (current_ < 0) return;
  Field& f = field(current_);
  f.cursor = std::clamp(pos, 0, f.width() - 1);
  place_cursor();
}

int Editor::field_cursor() const {
  return current_ < 0 ? 0 : layout_.fields()[static_cast<std::size_t>(current_)].cursor;
}

bool Editor::put_char(std::uint8_t ch) {
  if (current_ < 0) return false;
  Field& f = field(current_);
  f.record[static_cast<std::size_t>(f.cursor)] = static_cast<char>(ch);
  draw_field(current_);
  set_field_cursor(f.cursor + 1);
  return true;
}

bool Editor::insert_char(std::uint8_t ch) {
  if (current_ < 0) return false;
  Field& f = field(current_);
  // A full field takes nothing more: the last character would be lost.
  if (f.record.back() != ' ') return false;
  f.record.pop_back();
  f.record.insert(f.record.begin() + f.cursor, static_cast<char>(ch));
  draw_field(current_);
  set_field_cursor(f.cursor + 1);
  return true;
}

void Editor::delete_char() {
  if (current_ < 0) return;
  Field& f = field(current_);
  f.record.erase(static_cast<std::size_t>(f.cursor), 1);
  f.record.push_back(' ');
  draw_field(current_);
}

void Editor::protect(int i, bool on) {
  field(i).is_protected = on;
  draw_field(i);
}

void Editor::page(int dir) {
  const int max_scroll = std::max(0, layout_.height() - height());
  const int s = std::clamp(scroll_ + dir * std::max(1, height()), 0, max_scroll);
  if (s == scroll_) return;
  scroll_ = s;
  paint();
}

void Editor::scroll_to(int layout_row) {
  int s = scroll_;
  if (layout_row < s) s = layout_row;
  else if (layout_row >= s + height()) s = layout_row - height() + 1;
  if (s == scroll_) return;
  scroll_ = s;
  paint();
}

}  // namespace vsk
