#include "kit/editor.h"

namespace vsk {
Editor::Editor(Screen& s, Layout l) : screen_(s), layout_(std::move(l)) {}
void Editor::set_attributes(std::uint8_t f, std::uint8_t t, std::uint8_t c) { field_attr_ = f; text_attr_ = t; current_attr_ = c; }
void Editor::set_position(int r, int c) { row_ = r; col_ = c; }
void Editor::set_size(int h, int w) { height_ = h; width_ = w; }
int Editor::height() const { return height_ < 0 ? layout_.height() : height_; }
int Editor::width() const { return width_ < 0 ? layout_.width() : width_; }
void Editor::set_border(const Border& b, std::uint8_t a) { border_ = b; border_attr_ = a; }
void Editor::set_title(std::string_view t) { title_ = t; }
void Editor::set_prompt(std::string_view p) { prompt_ = p; }
void Editor::save_area() {}
void Editor::restore_area() {}
void Editor::paint() {}
void Editor::repaint_border() {}
int Editor::run() { return 0; }
void Editor::set_exit(int r) { result_ = r; exit_ = true; }
void Editor::default_key(Key) {}
Field& Editor::field(int i) { return layout_.fields().at(i); }
int Editor::first_field() const { return -1; }
int Editor::last_field() const { return -1; }
int Editor::next_field(int, int) const { return -1; }
int Editor::nearest_field(int, int, int) const { return -1; }
bool Editor::goto_field(int) { return false; }
bool Editor::exit_current() { return true; }
void Editor::enter_current() {}
std::string Editor::field_text(int i) const { return layout_.fields().at(i).record; }
void Editor::set_field_text(int, std::string_view) {}
void Editor::set_field_cursor(int) {}
int Editor::field_cursor() const { return 0; }
bool Editor::put_char(std::uint8_t) { return false; }
bool Editor::insert_char(std::uint8_t) { return false; }
void Editor::delete_char() {}
void Editor::protect(int, bool) {}
void Editor::refresh_field(int) {}
void Editor::draw_field(int) {}
void Editor::draw_fields() {}
void Editor::page(int) {}
void Editor::scroll_to(int) {}
void Editor::place_cursor() {}
void Editor::handle_key(Key) {}
}  // namespace vsk
