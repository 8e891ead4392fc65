#include "screens/help_window.h"

#include <cctype>

#include "kit/editor.h"

namespace vsk {

void HelpHistory::push(int number) {
  slots[static_cast<std::size_t>(head)] = number;
  head = (head + 1) % 2;
  if (head == tail) tail = (tail + 1) % 2;
}

int HelpHistory::back() {
  head = (head + 1) % 2;  // one back: from 0 to 1, from 1 to 0
  return slots[static_cast<std::size_t>(head)];
}

Layout help_layout(const HelpText& text, const HelpColours& colours) {
  Layout l;
  l.print("@c[%c] @p[0]", {static_cast<long long>(colours.text)});
  l.raw_with_links(text.body);
  l.close();
  return l;
}

namespace {

enum class Step { leave, back, follow };

struct Choice {
  Step step = Step::leave;
  int link = 0;  // the text a followed link names
};

std::string title_of(const HelpText& text) {
  std::string t = text.title;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

std::uint8_t lower_ascii(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

// The next link after `from` (wrapping) whose text, leading characters that
// are no letter or digit passed over, begins with `ch`; -1 when none.
int link_for_char(const Editor& e, int from, std::uint8_t ch) {
  const int n = e.field_count();
  for (int step = 1; step <= n; ++step) {
    const int i = (from + step) % n;
    for (unsigned char c : e.field(i).record) {
      if (!std::isalnum(c)) continue;
      if (lower_ascii(c) == lower_ascii(ch)) return i;
      break;
    }
  }
  return -1;
}

// The keys of a text with links; every key is taken.
bool link_key(Editor& e, Key k, bool can_go_back, Choice& choice) {
  const int n = e.field_count();
  const int cur = e.current();
  switch (k) {
    case keys::kEsc: e.set_exit(0); break;
    case keys::kBackspace:
      if (!can_go_back) break;
      choice.step = Step::back;
      e.set_exit(0);
      break;
    case keys::kEnter:
      choice = {Step::follow, e.field(cur).user};
      e.set_exit(0);
      break;
    case keys::kUp:
    case keys::kLeft: e.goto_field((cur + n - 1) % n); break;
    case keys::kDown:
    case keys::kRight: e.goto_field((cur + 1) % n); break;
    case keys::kHome: e.goto_field(0); break;
    case keys::kEnd: e.goto_field(n - 1); break;
    default:
      if (is_printable(k) && std::isalnum(key_char(k))) {
        if (const int i = link_for_char(e, cur, key_char(k)); i >= 0) e.goto_field(i);
      }
      break;
  }
  return true;
}

// One text in the window: what the user chose to do next.
Choice run_window(Screen& s, const HelpText& text, const HelpColours& colours, bool can_go_back) {
  Terminal& t = s.terminal();
  Editor e(s, help_layout(text, colours));
  e.set_attributes(colours.link, colours.text, colours.current_link);
  // Border included: the full width and rows - 4, so that the help bar stays.
  e.set_position(1, 1);
  e.set_size(t.rows() - 6, t.cols() - 2);
  e.set_border(double_border(), colours.border);
  e.set_title(title_of(text));
  e.set_prompt(kHelpWindowBottom);
  Choice choice;
  if (e.field_count() == 0) {
    e.paint();
    for (;;) {
      const Key k = t.read_key();
      if (k == keys::kEsc) return choice;
      if (k == keys::kBackspace && can_go_back) return {Step::back};
    }
  }
  e.key_hook = [&](Editor& ed, Key k) { return link_key(ed, k, can_go_back, choice); };
  e.run();
  return choice;
}

}  // namespace

bool show_help(Screen& screen, HelpFile& help, int chapter, int paragraph) {
  const int number = help_text_number(help.index, chapter, paragraph);
  if (number == 0 || load_help_text(help, number) != 0) return false;
  Terminal& t = screen.terminal();
  const SavedArea under = save_area(t, 0, 0, t.rows(), t.cols());
  const CursorShape shape = t.cursor_shape();
  const int cursor_row = t.cursor_row();
  const int cursor_col = t.cursor_col();
  t.set_cursor_shape(CursorShape::hidden);
  HelpHistory history;
  for (;;) {
    const Choice c = run_window(screen, help.loaded, help.colours, history.holds());
    if (c.step == Step::leave) break;
    int next = c.link;
    if (c.step == Step::follow) history.push(help.loaded.number);
    else next = history.back();
    if (load_help_text(help, next) != 0) break;
  }
  restore_area(t, under);
  t.set_cursor(cursor_row, cursor_col);
  t.set_cursor_shape(shape);
  t.flush();
  return true;
}

}  // namespace vsk
