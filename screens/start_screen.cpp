#include "screens/start_screen.h"

#include <array>

#include "kit/screen.h"
#include "model/cp437.h"

namespace vsk {
namespace {

using Glyph = std::array<const char*, 7>;

// '#' stands for the full block.
constexpr Glyph kLetterV{"##    ##", "##    ##", "##    ##", "##    ##", " ##  ## ", "  ####  ", "   ##   "};
constexpr Glyph kLetterS{" ###### ", "##    ##", "##      ", " ###### ", "      ##", "##    ##", " ###### "};
constexpr Glyph kLetterK{"##    ##", "##   ## ", "##  ##  ", "#####   ", "##  ##  ", "##   ## ", "##    ##"};
constexpr Glyph kLetterN{"##    ##", "###   ##", "####  ##", "## ## ##", "##  ####", "##   ###", "##    ##"};
constexpr Glyph kLetterO{" ###### ", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", " ###### "};
constexpr Glyph kLetterR{"####### ", "##    ##", "##    ##", "####### ", "##  ##  ", "##   ## ", "##    ##"};
constexpr Glyph kLetterA{"   ##   ", "  ####  ", " ##  ## ", "##    ##", "########", "##    ##", "##    ##"};

constexpr char kFullBlock = static_cast<char>(219);
constexpr int kLayoutRows = 17;
constexpr int kLetterGap = 3;

void put_word(std::vector<std::string>& rows, int first_row, int col, std::initializer_list<const Glyph*> word) {
  for (const Glyph* g : word) {
    for (int r = 0; r < 7; ++r) {
      std::string& line = rows[static_cast<std::size_t>(first_row + r)];
      std::string_view shape = (*g)[static_cast<std::size_t>(r)];
      for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '#') line[static_cast<std::size_t>(col) + i] = kFullBlock;
    }
    col += 8 + kLetterGap;
  }
}

void put_at(std::string& line, int col, const std::string& text) {
  line.replace(static_cast<std::size_t>(col), text.size(), text);
}

}  // namespace

std::vector<std::string> start_screen_rows(int programmer_kind) {
  std::vector<std::string> rows(kLayoutRows, std::string(80, ' '));
  put_word(rows, 0, 25, {&kLetterV, &kLetterS, &kLetterK});
  put_word(rows, 8, 14, {&kLetterN, &kLetterO, &kLetterV, &kLetterR, &kLetterA});
  if (programmer_kind == 1)
    put_at(rows[16], 24, " Voor EPROM ProgrammerPS 852 ");
  else
    put_at(rows[16], 16, cp437(" für EPROM-Programmer PGS 49 und PROM 1000"));
  return rows;
}

void show_start_screen(Terminal& term, const Palette& palette, Bars& bars, int programmer_kind) {
  set_bars(term, palette, bars, bar_texts::kStartScreenFirst, "", 0);
  const int top = start_screen_top(term.rows());
  auto saved = save_area(term, top, 0, kLayoutRows, term.cols());
  auto rows = start_screen_rows(programmer_kind);
  for (int r = 0; r < kLayoutRows; ++r) term.put_text(top + r, 0, rows[static_cast<std::size_t>(r)], palette[pal::kText]);
  auto shape = term.cursor_shape();
  term.set_cursor_shape(CursorShape::hidden);
  term.read_key();
  term.set_cursor_shape(shape);
  restore_area(term, saved);
  term.flush();
}

}  // namespace vsk
