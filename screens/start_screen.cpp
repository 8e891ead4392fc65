#include "screens/start_screen.h"

#include <array>

#include "kit/screen.h"
#include "model/cp437.h"

namespace vsk {
namespace {

using Glyph = std::array<const char*, 7>;

// '#' stands for the full block.
constexpr Glyph letter_v{"##    ##", "##    ##", "##    ##", "##    ##", " ##  ## ", "  ####  ", "   ##   "};
constexpr Glyph letter_s{" ###### ", "##    ##", "##      ", " ###### ", "      ##", "##    ##", " ###### "};
constexpr Glyph letter_k{"##    ##", "##   ## ", "##  ##  ", "#####   ", "##  ##  ", "##   ## ", "##    ##"};
constexpr Glyph letter_n{"##    ##", "###   ##", "####  ##", "## ## ##", "##  ####", "##   ###", "##    ##"};
constexpr Glyph letter_o{" ###### ", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", " ###### "};
constexpr Glyph letter_r{"####### ", "##    ##", "##    ##", "####### ", "##  ##  ", "##   ## ", "##    ##"};
constexpr Glyph letter_a{"   ##   ", "  ####  ", " ##  ## ", "##    ##", "########", "##    ##", "##    ##"};

constexpr char full_block = static_cast<char>(219);
constexpr int layout_rows = 17;
constexpr int letter_gap = 3;

void put_word(std::vector<std::string>& rows, int first_row, int col, std::initializer_list<const Glyph*> word) {
  for (const Glyph* g : word) {
    for (int r = 0; r < 7; ++r) {
      std::string& line = rows[static_cast<std::size_t>(first_row + r)];
      std::string_view shape = (*g)[static_cast<std::size_t>(r)];
      for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '#') line[static_cast<std::size_t>(col) + i] = full_block;
    }
    col += 8 + letter_gap;
  }
}

void put_at(std::string& line, int col, const std::string& text) {
  line.replace(static_cast<std::size_t>(col), text.size(), text);
}

}  // namespace

std::vector<std::string> start_screen_rows(int programmer_kind) {
  std::vector<std::string> rows(layout_rows, std::string(80, ' '));
  put_word(rows, 0, 25, {&letter_v, &letter_s, &letter_k});
  put_word(rows, 8, 14, {&letter_n, &letter_o, &letter_v, &letter_r, &letter_a});
  if (programmer_kind == 1)
    put_at(rows[16], 24, " Voor EPROM ProgrammerPS 852 ");
  else
    put_at(rows[16], 16, cp437(" für EPROM-Programmer PGS 49 und PROM 1000"));
  return rows;
}

void show_start_screen(Terminal& term, const Palette& palette, Bars& bars, int programmer_kind) {
  set_bars(term, palette, bars, bar_texts::start_screen_first, "", 0);
  const int top = start_screen_top(term.rows());
  auto saved = save_area(term, top, 0, layout_rows, term.cols());
  auto rows = start_screen_rows(programmer_kind);
  for (int r = 0; r < layout_rows; ++r) term.put_text(top + r, 0, rows[static_cast<std::size_t>(r)], palette[pal::text]);
  auto shape = term.cursor_shape();
  term.set_cursor_shape(CursorShape::hidden);
  term.read_key();
  term.set_cursor_shape(shape);
  restore_area(term, saved);
  term.flush();
}

}  // namespace vsk
