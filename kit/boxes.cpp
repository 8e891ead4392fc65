#include "kit/boxes.h"

#include <algorithm>
#include <cctype>

#include "kit/keys.h"

namespace vsk {

namespace {

// Content top-left for a box of the given content size; -1 centres.
int centred(int given, int size, int screen) {
  return given >= 0 ? given : std::max(1, (screen - (size + 2)) / 2 + 1);
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The colours of a highlighted line: foreground and background swapped.
std::uint8_t reverse(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

std::uint8_t lower_ascii(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

// The first letter or digit of a text, lower case; 0 when none.
std::uint8_t first_alnum(std::string_view s) {
  for (unsigned char c : s)
    if (std::isalnum(c)) return lower_ascii(c);
  return 0;
}

// Length without trailing blanks.
std::size_t trimmed_size(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

// Hides the cursor while a box runs and puts it back after.
struct HiddenCursor {
  Terminal& t;
  CursorShape old;
  explicit HiddenCursor(Terminal& term) : t(term), old(term.cursor_shape()) {
    t.set_cursor_shape(CursorShape::hidden);
  }
  ~HiddenCursor() { t.set_cursor_shape(old); }
};

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, int width) {
  std::vector<std::string> out;
  if (width <= 0) return out;
  const auto w = static_cast<std::size_t>(width);
  for (std::string_view rest : split_lines(text)) {
    while (rest.size() > w) {
      std::size_t cut = w;
      if (rest[w] != ' ') {
        const auto blank = rest.substr(0, w).rfind(' ');
        if (blank != std::string_view::npos && blank > 0) cut = blank;
      }
      out.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    }
    if (!rest.empty()) out.emplace_back(rest);
  }
  return out;
}

void message_box(Screen& s, std::string_view text, int row, int col, int height, int width,
                 std::uint8_t attr, const Border& border) {
  Terminal& t = s.terminal();
  if (auto& old = s.message_area()) {
    restore_area(t, *old);
    old.reset();
  }
  if (text.empty()) {
    t.flush();
    return;
  }
  const auto lines = wrap_text(text, width);
  const int h = height < 0 ? std::max<int>(1, static_cast<int>(lines.size())) : height;
  const int top = centred(row, h, t.rows());
  const int left = centred(col, width, t.cols());
  s.message_area() = save_area(t, top - 1, left - 1, h + 2, width + 2);
  draw_frame(t, top - 1, left - 1, h + 2, width + 2, border, attr);
  t.fill(top, left, h, width, {' ', attr});
  for (int i = 0; i < h && i < static_cast<int>(lines.size()); ++i)
    t.put_text(top + i, left, lines[static_cast<std::size_t>(i)], attr);
  t.flush();
}

int choice_box(Screen& s, std::string_view title, std::string_view choices, int row, int col,
               int height, int width, std::uint8_t attr, int help_chapter,
               const Border& border) {
  Terminal& t = s.terminal();
  const auto lines = split_lines(choices);
  const int n = static_cast<int>(lines.size());
  if (n == 0) return 0;
  // A title of several lines: the first in the top edge, the others inside
  // above the choices. The box widens to show every title line whole.
  auto title_lines = split_lines(title);
  const std::string edge = title_lines.empty() ? std::string() : title_lines.front();
  if (!title_lines.empty()) title_lines.erase(title_lines.begin());
  width = std::max(width, static_cast<int>(trimmed_size(edge)));
  for (const auto& l : title_lines) width = std::max(width, static_cast<int>(trimmed_size(l)));
  const int above = static_cast<int>(title_lines.size());
  const int h = height > 0 ? height : n;
  const int top = centred(row, h + above, t.rows());
  const int left = centred(col, width, t.cols());
  const SavedArea under = save_area(t, top - 1, left - 1, h + above + 2, width + 2);
  if (s.watch().choice_box) s.watch().choice_box(help_chapter);
  HiddenCursor hidden(t);
  int cur = 0;
  int first = 0;
  auto draw = [&] {
    first = std::clamp(first, std::max(0, cur - h + 1), cur);
    draw_frame(t, top - 1, left - 1, h + above + 2, width + 2, border, attr, edge);
    t.fill(top, left, h + above, width, {' ', attr});
    for (int i = 0; i < above; ++i) t.put_text(top + i, left, title_lines[static_cast<std::size_t>(i)], attr);
    for (int i = 0; i < h && first + i < n; ++i) {
      const auto& line = lines[static_cast<std::size_t>(first + i)];
      const std::uint8_t a = first + i == cur ? reverse(attr) : attr;
      const std::string shown = line.substr(0, static_cast<std::size_t>(width));
      t.put_text(top + above + i, left, shown, a);
    }
  };
  int result = -1;
  while (result < 0) {
    draw();
    const Key k = t.read_key();
    switch (k) {
      case keys::kEsc: result = 0; break;
      case keys::kEnter: result = cur + 1; break;
      case keys::kUp: cur = (cur + n - 1) % n; break;
      case keys::kDown: cur = (cur + 1) % n; break;
      case keys::kHome: cur = 0; break;
      case keys::kEnd: cur = n - 1; break;
      // The choices answer one question: its help is the chapter's general text.
      case keys::kF1: s.show_help(help_chapter, 0); break;
      default:
        if (is_printable(k) && std::isalnum(key_char(k))) {
          for (int i = 1; i <= n; ++i) {
            const int j = (cur + i) % n;
            if (first_alnum(lines[static_cast<std::size_t>(j)]) == lower_ascii(key_char(k))) {
              cur = j;
              break;
            }
          }
        }
    }
  }
  restore_area(t, under);
  t.flush();
  return result;
}

void text_popup(Screen& s, std::string_view title, std::string_view text, int row, int col,
                int height, int width, std::uint8_t attr, int help_chapter,
                const Border& border) {
  Terminal& t = s.terminal();
  const auto lines = split_lines(text);
  const int n = static_cast<int>(lines.size());
  const int h = std::max(1, height);
  const int top = centred(row, h, t.rows());
  const int left = centred(col, width, t.cols());
  const SavedArea under = save_area(t, top - 1, left - 1, h + 2, width + 2);
  HiddenCursor hidden(t);
  const int last_top = std::max(0, n - h);
  int first = 0;
  for (;;) {
    draw_frame(t, top - 1, left - 1, h + 2, width + 2, border, attr, title, "Press Escape");
    t.fill(top, left, h, width, {' ', attr});
    for (int i = 0; i < h && first + i < n; ++i)
      t.put_text(top + i, left,
                 lines[static_cast<std::size_t>(first + i)].substr(0, static_cast<std::size_t>(width)),
                 attr);
    const Key k = t.read_key();
    if (k == keys::kEsc) break;
    switch (k) {
      case keys::kUp: --first; break;
      case keys::kDown: ++first; break;
      case keys::kPgUp: first -= h; break;
      case keys::kPgDn: first += h; break;
      case keys::kHome: first = 0; break;
      case keys::kEnd: first = last_top; break;
      case keys::kF1: s.show_help(help_chapter, 0); break;
      default: break;
    }
    first = std::clamp(first, 0, last_top);
  }
  restore_area(t, under);
  t.flush();
}

}  // namespace vsk
