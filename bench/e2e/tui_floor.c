/* The floor for vaskor's screen timings: a bare ncurses program that paints
 * given screens and does nothing else.
 *
 *   tui_floor [--changed] SCREEN...
 *
 * Paints the first SCREEN at start and each key paints the next one (round
 * the list), with one refresh; 'q' ends. Every cell is painted again on each
 * key (a full repaint), or with --changed only the cells that differ from the
 * screen shown (a key's echo).
 *
 * A SCREEN file: "ROWS COLS", then per row its text in UTF-8 on one line and
 * its cells' colours on the next, "FG,BG,FLAGS" per cell (palette indices,
 * -1 for the terminal's default; FLAGS 1 bold, 2 reverse). */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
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
};

static struct screen screens[max_screens];
static short pair_of[17][17]; /* by fg + 1, bg + 1 */
static short pairs_used;

static void fail(const char* what, const char* path) {
  fprintf(stderr, "tui_floor: %s: %s\n", path, what);
  exit(2);
}

static void read_line(FILE* f, char* line, int size, const char* what, const char* path) {
  if (!fgets(line, size, f) || !strchr(line, '\n')) fail(what, path);
}

static void read_screen(const char* path, struct screen* s) {
  FILE* f = fopen(path, "r");
  if (!f) fail("cannot open", path);
  static char line[max_cols * 16];
  read_line(f, line, sizeof line, "no size line", path);
  if (sscanf(line, "%d %d", &s->rows, &s->cols) != 2 || s->rows < 1 || s->rows > max_rows || s->cols < 1 ||
      s->cols > max_cols)
    fail("no size line", path);
  for (int r = 0; r < s->rows; ++r) {
    read_line(f, line, sizeof line, "a row is missing", path);
    mbstate_t st;
    memset(&st, 0, sizeof st);
    const char* p = line;
    for (int c = 0; c < s->cols; ++c) {
      wchar_t wc = L' ';
      size_t n = mbrtowc(&wc, p, strlen(p), &st);
      if (n == 0 || n > 4 || wc == L'\n') fail("a row is short", path);
      p += n;
      s->cells[r][c].ch = wc;
    }
    read_line(f, line, sizeof line, "a colour row is missing", path);
    p = line;
    for (int c = 0; c < s->cols; ++c) {
      int fg, bg, flags, used = 0;
      if (sscanf(p, "%d,%d,%d%n", &fg, &bg, &flags, &used) != 3 || fg < -1 || fg > 15 || bg < -1 || bg > 15)
        fail("a colour row is short", path);
      p += used;
      s->cells[r][c] = (struct cell){s->cells[r][c].ch, (short)fg, (short)bg, flags};
    }
    if (strspn(p, " \n") != strlen(p)) fail("a colour row is too long", path);
  }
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

static void paint(const struct screen* s, const struct screen* shown) {
  for (int r = 0; r < s->rows; ++r)
    for (int c = 0; c < s->cols; ++c) {
      const struct cell* x = &s->cells[r][c];
      if (shown) {
        const struct cell* y = &shown->cells[r][c];
        if (x->ch == y->ch && x->fg == y->fg && x->bg == y->bg && x->flags == y->flags) continue;
      }
      attr_t a = A_NORMAL;
      if (x->flags & 1) a |= A_BOLD;
      if (x->flags & 2) a |= A_REVERSE;
      wchar_t text[2] = {x->ch, 0};
      cchar_t cc;
      setcchar(&cc, text, a, pair_for(x->fg, x->bg), NULL);
      mvadd_wch(r, c, &cc);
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
  int at = 0;
  paint(&screens[0], NULL);
  for (;;) {
    int k = getch();
    if (k == 'q' || k == ERR) break;
    int next = (at + 1) % n;
    paint(&screens[next], changed ? &screens[at] : NULL);
    at = next;
  }
  endwin();
  return 0;
}
