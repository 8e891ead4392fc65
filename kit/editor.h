#pragma once
// A screen editor: a window on a layout, with its fields and the form loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/layout.h"
#include "kit/screen.h"

namespace vsk {

class Editor {
 public:
  // Opens an editor on a closed layout.
  Editor(Screen& screen, Layout layout);
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Screen& screen() { return screen_; }
  Terminal& terminal() { return screen_.terminal(); }
  Layout& layout() { return layout_; }

  // --- looks ---
  void set_attributes(std::uint8_t field, std::uint8_t text, std::uint8_t current);
  std::uint8_t field_attr() const { return field_attr_; }
  std::uint8_t text_attr() const { return text_attr_; }
  std::uint8_t current_attr() const { return current_attr_; }
  // Top-left of the content; a border lies outside it.
  void set_position(int row, int col);
  // Content size; by default the layout's.
  void set_size(int height, int width);
  int row() const { return row_; }
  int col() const { return col_; }
  int height() const;
  int width() const;
  void set_border(const Border& b, std::uint8_t attr);
  void set_border_attr(std::uint8_t attr) { border_attr_ = attr; }
  void remove_border() { border_.reset(); }
  bool has_border() const { return border_.has_value(); }
  void set_title(std::string_view cp437);
  // The prompt line: by default the bottom edge of the border; redrawn at
  // once once the editor shows.
  void set_prompt(std::string_view cp437);
  const std::string& prompt() const { return prompt_; }
  // Puts the prompt line anywhere instead: `width` cells from row, col of
  // the content (a row of the window, not of the layout, so it stays while
  // the layout pages), blank-padded, in its own attribute.
  void set_prompt_line(int row, int col, int width, std::uint8_t attr);
  void set_help_chapter(int chapter) { help_chapter_ = chapter; }
  int help_chapter() const { return help_chapter_; }

  // The screen under the editor, border included.
  void save_area();
  void restore_area();
  // Draws border, layout and fields; the first paint loads the fields from
  // their variables. Shown with the next wait for a key.
  void paint();
  void repaint_border();
  // Every field's screen enter: variables to shown texts.
  void load_fields();

  // --- the loop ---
  // Enters the first unprotected field and passes keys until the exit flag
  // is set; the current field's exit may refuse the end. Then every field's
  // screen exit runs. Returns the result (0 after ESC). Without fields:
  // paints and returns 0.
  int run();
  // Sees each key before the field; true when it consumed the key.
  std::function<bool(Editor&, Key)> key_hook;
  // Runs at the end of every paint: draws what follows a state of the form
  // rather than the layout (marks that come and go).
  std::function<void(Editor&)> paint_hook;
  // Runs a key as the form loop does: key hook, the current field's key
  // routine, then default_key unless the field kind turned that off.
  void handle_key(Key k);
  void set_exit(int result);
  void clear_exit() { exit_ = false; }
  bool exit_flag() const { return exit_; }
  int result() const { return result_; }
  void set_result(int r) { result_ = r; }
  // The default handling of a key: typing by the insert flag, Left/Right/
  // Home/End/Backspace/Del in the field, Up/Down/Tab/Shift-Tab/Return to the
  // neighbouring fields (Return on the last ends with its number + 1),
  // PgUp/PgDn, F1 help for the chapter and field number + 1, ESC ends with 0.
  // Key routines call it for keys they pass on.
  void default_key(Key k);

  // --- fields ---
  int field_count() const { return static_cast<int>(layout_.fields().size()); }
  Field& field(int i);
  const Field& field(int i) const;
  int current() const { return current_; }
  Field& current_field() { return field(current_); }
  // -1 when there is none.
  int first_field() const;
  int last_field() const;
  // The next unprotected field in list order (dir +1 or -1), -1 when none.
  int next_field(int from, int dir) const;
  // The nearest unprotected field above/below (drow ±1) or left/right on the
  // same row (dcol ±1); -1 when none.
  int nearest_field(int from, int drow, int dcol) const;
  // Leaves the current field (its exit may refuse: false) and enters `i`.
  bool goto_field(int i);
  // Runs the current field's exit / enter routine.
  bool exit_current();
  void enter_current();

  std::string field_text(int i) const;
  void set_field_text(int i, std::string_view cp437);
  void set_field_cursor(int pos);
  int field_cursor() const;
  // In the current field at the cursor; false at the end of the field.
  bool put_char(std::uint8_t ch);
  bool insert_char(std::uint8_t ch);
  void delete_char();
  void protect(int i, bool on);
  // Screen exit, screen enter, draw: the variable takes the shown text and
  // the field shows the variable (as a rule may have changed either).
  void refresh_field(int i);
  void draw_field(int i);
  void draw_fields();

  // Pages the window over the layout by its height (dir ±1).
  void page(int dir);
  int scroll_row() const { return scroll_; }
  // Makes the layout row visible.
  void scroll_to(int layout_row);

 private:
  void place_cursor();
  void draw_prompt();
  void draw_border();
  Screen& screen_;
  Layout layout_;
  std::uint8_t field_attr_ = 0x07;
  std::uint8_t text_attr_ = 0x07;
  std::uint8_t current_attr_ = 0x70;
  int row_ = 0;
  int col_ = 0;
  int height_ = -1;
  int width_ = -1;
  std::optional<Border> border_;
  std::uint8_t border_attr_ = 0x07;
  std::string title_;
  std::string prompt_;
  struct PromptLine {
    int row, col, width;
    std::uint8_t attr;
  };
  std::optional<PromptLine> prompt_line_;
  int help_chapter_ = 0;
  std::optional<SavedArea> saved_;
  int current_ = -1;
  int scroll_ = 0;
  bool loaded_ = false;
  bool painted_ = false;
  bool exit_ = false;
  int result_ = 0;
};

}  // namespace vsk
