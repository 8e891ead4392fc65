/* The floor for vaskor's screen timings: a bare ncurses program that paints
 * given screens and does nothing else.
 *
 *   tui_floor [--changed] SCREEN...
 *
 * Paints the first SCREEN at start and each key paints the next one (round
 * the list), with one refresh; 'q' ends. Keys are read as vaskor reads
 * them (keypad on), so an arrow key costs both the same. Every cell is painted again on each
 * key (a full repaint), or with --changed only the cells that differ from the
 * screen shown (a key's echo).
 *
 * A SCREEN file, read whole before the terminal is touched: rows and columns
 * (int32), then per cell its character (UTF-32), foreground and background
 * (int8 palette indices, -1 for the terminal's default), flags (1 bold,
 * 2 reverse) and a zero byte. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { max_rows = 50, max_cols = 132, max_screens = 4 };

struct cell {
  wchar_t ch;
  short fg, bg;
  int flags;
};

struct screen {
  int rows, cols;
  struct cell cells[max_rows][max_cols];
  cchar_t shown[max_rows][max_cols]; /* made at start, so a key only adds them */
  /* The cells that differ from the screen before it in the list. */
  int changed;
  int changed_at[max_rows * max_cols];
};

static struct screen screens[max_screens];
static short pair_of[17][17]; /* by fg + 1, bg + 1 */
static short pairs_used;

static void fail(const char* what, const char* path) {
  fprintf(stderr, "tui_floor: %s: %s\n", path, what);
  exit(2);
}

/* As the bench writes it, in this machine's byte order. */
struct stored_cell {
  uint32_t ch;
  int8_t fg, bg;
  uint8_t flags, unused;
};

static void read_screen(const char* path, struct screen* s) {
  FILE* f = fopen(path, "rb");
  if (!f) fail("cannot open", path);
  int32_t size[2];
  if (fread(size, sizeof size, 1, f) != 1 || size[0] < 1 || size[0] > max_rows || size[1] < 1 || size[1] > max_cols)
    fail("no size", path);
  s->rows = size[0];
  s->cols = size[1];
  static struct stored_cell row[max_cols];
  for (int r = 0; r < s->rows; ++r) {
    if (fread(row, sizeof row[0], (size_t)s->cols, f) != (size_t)s->cols) fail("a row is short", path);
    for (int c = 0; c < s->cols; ++c) {
      if (row[c].fg < -1 || row[c].fg > 15 || row[c].bg < -1 || row[c].bg > 15) fail("a colour is out of range", path);
      s->cells[r][c] = (struct cell){(wchar_t)row[c].ch, row[c].fg, row[c].bg, row[c].flags};
    }
  }
  if (fgetc(f) != EOF) fail("too long", path);
  fclose(f);
}

static short pair_for(short fg, short bg) {
  short* p = &pair_of[fg + 1][bg + 1];
  if (*p == 0 && pairs_used + 1 < COLOR_PAIRS) {
    *p = ++pairs_used;
    init_pair(*p, fg, bg);
  }
  return *p;
}

static void prepare(struct screen* s, const struct screen* before) {
  s->changed = 0;
  for (int r = 0; r < s->rows; ++r)
    for (int c = 0; c < s->cols; ++c) {
      const struct cell* x = &s->cells[r][c];
      attr_t a = A_NORMAL;
      if (x->flags & 1) a |= A_BOLD;
      if (x->flags & 2) a |= A_REVERSE;
      wchar_t text[2] = {x->ch, 0};
      setcchar(&s->shown[r][c], text, a, pair_for(x->fg, x->bg), NULL);
      const struct cell* y = &before->cells[r][c];
      if (x->ch != y->ch || x->fg != y->fg || x->bg != y->bg || x->flags != y->flags)
        s->changed_at[s->changed++] = r * max_cols + c;
    }
}

static void paint_all(const struct screen* s) {
  for (int r = 0; r < s->rows; ++r)
    for (int c = 0; c < s->cols; ++c) mvadd_wch(r, c, &s->shown[r][c]);
  refresh();
}

static void paint_changed(const struct screen* s) {
  for (int i = 0; i < s->changed; ++i) {
    const int at = s->changed_at[i];
    mvadd_wch(at / max_cols, at % max_cols, &s->shown[at / max_cols][at % max_cols]);
  }
  refresh();
}

int main(int argc, char** argv) {
  int changed = argc > 1 && strcmp(argv[1], "--changed") == 0;
  int first = changed ? 2 : 1;
  int n = argc - first;
  if (n < 1 || n > max_screens) {
    fprintf(stderr, "usage: tui_floor [--changed] SCREEN... (1 to %d)\n", max_screens);
    return 2;
  }
  setlocale(LC_CTYPE, "");
  for (int i = 0; i < n; ++i) read_screen(argv[first + i], &screens[i]);
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  start_color();
  use_default_colors();
  curs_set(0);
  /* Written out as vaskor's terminal does: no look for typed-ahead keys
   * during an update, and one leave-and-return first, without which ncurses
   * writes after every cursor move. */
  typeahead(-1);
  endwin();
  reset_prog_mode();
  for (int i = 0; i < n; ++i) prepare(&screens[i], &screens[(i + n - 1) % n]);
  int at = 0;
  paint_all(&screens[0]);
  for (;;) {
    int k = getch();
    if (k == 'q' || k == ERR) break;
    at = (at + 1) % n;
    if (changed)
      paint_changed(&screens[at]);
    else
      paint_all(&screens[at]);
  }
  endwin();
  return 0;
}
