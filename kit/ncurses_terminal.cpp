#include "kit/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/boxes.h"
#include "kit/colour_map.h"
#include "kit/fatal.h"
#include "kit/key_decoder.h"
#include "model/cp437.h"
#include "platform/interrupt.h"

namespace vsk {

namespace {

// What a signal handler needs to give the terminal back; it may only use
// async-signal-safe calls, so this is prepared beforehand and is the one
// process-wide state of the kit.
struct SignalRestore {
  termios tio{};
  bool have_tio = false;
  char seq[160] = {};
  std::size_t seq_len = 0;
};
SignalRestore g_signal_restore;
NcursesTerminal* g_guarded = nullptr;

// Shows the cursor, resets the cursor shape and attributes, puts the keypad
// back into its normal mode and leaves the alternate screen: what the
// normal end does, for terminals without a description of their own.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1l\x1b>\x1b[?1049l\r\n";

const char* string_cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

struct CtrlKey {
  const char* cap;
  const char* xterm;
  Key key;
};
constexpr CtrlKey kCtrlKeys[] = {
    {"kHOM5", "\x1b[1;5H", keys::kCtrlHome}, {"kEND5", "\x1b[1;5F", keys::kCtrlEnd},
    {"kNXT5", "\x1b[6;5~", keys::kCtrlPgDn}, {"kPRV5", "\x1b[5;5~", keys::kCtrlPgUp},
    {"kLFT5", "\x1b[1;5D", keys::kCtrlLeft}, {"kRIT5", "\x1b[1;5C", keys::kCtrlRight},
};

bool big_enough(const Terminal& t) { return LINES >= t.rows() && COLS >= t.cols(); }

// After a read that waited and gave nothing: whether standard input is at
// its end (a file or pipe read through, /dev/null, a terminal that hung up).
// A read cut short by a signal is not.
bool input_at_end(int read_errno) {
  if (read_errno == EINTR) return false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  int waiting = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

[[noreturn]] void input_ended() {
  throw SessionEnd{kInputEndedExitStatus,
                   "the terminal's input has ended (end of file, or the terminal hung up); "
                   "the session ends, and what was not saved is lost."};
}

// A key read that waits; the input's end ends the session instead of
// giving nothing for ever.
int get_wch_waiting(wint_t* ch) {
  errno = 0;
  const int rc = get_wch(ch);
  if (rc == ERR && input_at_end(errno)) input_ended();
  return rc;
}

// The signal path's reset from the terminal's own description, in the order
// of the normal end: attributes, cursor, cursor shape, keypad, screen.
void prepare_signal_reset(const char* reset_shape) {
  std::string seq;
  // Written as they stand, so without the padding delays ("$<5>") that
  // putp would turn into waits.
  const auto add = [&seq](const char* cap) {
    for (std::string_view s = cap; !s.empty();) {
      const auto pad = s.find("$<");
      const auto end = pad == std::string_view::npos ? pad : s.find('>', pad);
      seq += s.substr(0, pad);
      s = end == std::string_view::npos ? std::string_view{} : s.substr(end + 1);
    }
  };
  for (const char* cap : {"sgr0", "cnorm"})
    if (const char* s = string_cap(cap)) add(s);
  if (reset_shape) add(reset_shape);
  for (const char* cap : {"rmkx", "rmcup"})
    if (const char* s = string_cap(cap)) add(s);
  seq += "\r\n";
  // Without the two that matter most the fixed sequence stays.
  if (!string_cap("rmkx") || !string_cap("rmcup") || seq.size() > sizeof g_signal_restore.seq) return;
  std::memcpy(g_signal_restore.seq, seq.data(), seq.size());
  g_signal_restore.seq_len = seq.size();
}

// Ctrl-C reaches the program as a key (the screens ask whether to leave)
// instead of as SIGINT, which would drop unsaved work. The mode is kept as
// the program's mode, so it comes back whenever curses takes the terminal
// again; a SIGINT sent from elsewhere still ends the program in order.
void ctrl_c_as_key() {
  termios tio{};
  if (tcgetattr(STDIN_FILENO, &tio) != 0) return;
  tio.c_cc[VINTR] = _POSIX_VDISABLE;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &tio) == 0) def_prog_mode();
}

}  // namespace

namespace {

attr_t mono_attrs(std::uint8_t a) {
  attr_t r = A_NORMAL;
  if ((a & 0x70) != 0) r |= A_REVERSE;
  if ((a & 0x08) != 0) r |= A_BOLD;
  if ((a & 0x80) != 0) r |= A_BLINK;
  return r;
}

// Curses' cells for each PC attribute and character, each made (and the
// attribute's colour pair) when a cell first needs it.
struct CellLooks {
  struct Look {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    std::array<cchar_t, 256> cells;
    std::bitset<256> made;
  };
  std::array<std::unique_ptr<Look>, 256> looks;

  const cchar_t& curses_cell(Cell c, bool mono, int colours) {
    std::unique_ptr<Look>& l = looks[c.attr];
    if (!l) [[unlikely]]
      l = new_look(c.attr, mono, colours);
    if (!l->made[c.ch]) [[unlikely]] {
      const wchar_t glyph[2] = {static_cast<wchar_t>(c.ch == 0 ? U' ' : cp437_to_unicode(c.ch)), 0};
      setcchar(&l->cells[c.ch], glyph, l->attrs, l->pair, nullptr);
      l->made.set(c.ch);
    }
    return l->cells[c.ch];
  }

  static std::unique_ptr<Look> new_look(std::uint8_t attr, bool mono, int colours) {
    auto look = std::make_unique<Look>();
    if (mono) {
      look->attrs = mono_attrs(attr);
      return look;
    }
    const ColourSpec s = colour_for_attr(attr, colours);
    const short pair = pair_for_attr(attr, colours);
    if (pair < COLOR_PAIRS) {
      init_pair(pair, s.fg, s.bg);
      look->pair = pair;
    }
    if (s.bold) look->attrs |= A_BOLD;
    if (s.blink) look->attrs |= A_BLINK;
    return look;
  }
};

}  // namespace

struct NcursesTerminal::State {
  bool active = false;
  int colours = 0;
  bool mono = false;
  bool lines43 = false;
  std::map<int, Key> codes;  // curses key codes found at start-up
  std::deque<Key> pending;
  Micros last_tone_end{-1'000'000'000};
  const char* set_shape = nullptr;    // Ss
  const char* reset_shape = nullptr;  // Se
  std::optional<CursorShape> shape_shown;
  // Changes reach curses' screen when the terminal is updated, each cell
  // once: `given` is what curses holds of the grid, `touched` per row the
  // columns changed since (first > last: none).
  std::vector<Cell> given;
  std::vector<std::pair<int, int>> touched;
  bool any_touched = false;
  bool all_new = true;      // curses' screen was cleared: every cell goes again
  bool output_due = true;   // the next update has something to write
  bool suspended = false;   // curses has left the screen: the next update takes it back
  std::pair<int, int> cursor_given{-1, -1};
  CellLooks looks;
  std::vector<cchar_t> run;
};

NcursesTerminal::NcursesTerminal(Clock& clock, int rows)
    : Terminal(rows, 80, clock), st_(std::make_unique<State>()) {
  if (tcgetattr(STDIN_FILENO, &g_signal_restore.tio) == 0) g_signal_restore.have_tio = true;
  std::memcpy(g_signal_restore.seq, kResetSequence, sizeof kResetSequence - 1);
  g_signal_restore.seq_len = sizeof kResetSequence - 1;

  // The glyphs need a UTF-8 locale; a plain "C" environment gets C.UTF-8.
  const char* loc = std::setlocale(LC_CTYPE, "");
  if (loc == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
  setenv("ESCDELAY", "25", 0);
  if (initscr() == nullptr) throw FatalStop("Internal Error: the terminal cannot be used");
  st_->active = true;
  set_escdelay(25);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // Curses would look for typed-ahead keys every few lines of an update,
  // one system call each, only to write out sooner: the keys wait anyway.
  typeahead(-1);
  ctrl_c_as_key();
  if (has_colors()) {
    start_color();
    st_->colours = COLORS;
    // Each colour pair is made when a cell first needs it.
  } else {
    st_->mono = true;
  }
  for (const auto& ck : kCtrlKeys) {
    int code = 0;
    if (const char* s = string_cap(ck.cap)) code = key_defined(s);
    if (code <= 0) {
      code = key_defined(ck.xterm);
      if (code <= 0) {
        code = KEY_MAX + 1 + static_cast<int>(&ck - kCtrlKeys);
        define_key(ck.xterm, code);
      }
    }
    if (code > 0) st_->codes[code] = ck.key;
  }
  st_->set_shape = string_cap("Ss");
  st_->reset_shape = string_cap("Se");
  prepare_signal_reset(st_->reset_shape);
  // ncurses writes out after every cursor move until the screen has been
  // left once, so a full screen went out in dozens of writes: left here
  // before anything is drawn (the keyboard kept in the program's mode), the
  // first update takes it back and every update goes out whole.
  endwin();
  reset_prog_mode();
  st_->suspended = true;
  redraw_all();
}

NcursesTerminal::~NcursesTerminal() { restore(); }

void NcursesTerminal::restore() {
  if (!st_->active) return;
  if (big_enough(*this)) {
    give_changes();
    move(cursor_row(), cursor_col());
    refresh();
  }
  if (st_->reset_shape) putp(st_->reset_shape);
  curs_set(1);
  endwin();
  st_->active = false;
  st_->suspended = true;
  st_->shape_shown.reset();
}

int NcursesTerminal::video_mode() const {
  if (st_->lines43) return video::kLines43;
  return st_->mono ? video::kMonochrome : video::kColour80;
}

bool NcursesTerminal::set_video_mode(int mode) {
  // A terminal that cannot hold 43 rows stays at 25, as a display without
  // the 43-line mode does.
  if (mode == video::kLines43 && LINES < 43) return false;
  if (mode == video::kLines43) st_->lines43 = true;
  else if (mode == video::kColour80 || mode == video::kMonochrome) st_->lines43 = false;
  else return false;
  resize_grid(st_->lines43 ? 43 : 25, 80);
  redraw_all();
  flush();
  return true;
}

void NcursesTerminal::cells_changed(int row, int first, int last) {
  auto& span = st_->touched[static_cast<std::size_t>(row)];
  span.first = std::min(span.first, first);
  span.second = std::max(span.second, last);
  st_->any_touched = true;
}

// Gives curses the cells changed since the last time, those that differ
// from what it holds (a cell drawn over and back again costs nothing), a
// run of neighbours at a time.
void NcursesTerminal::give_changes() {
  State& st = *st_;
  if (!st.any_touched) return;
  const int shown_rows = std::min(rows(), LINES);
  const int shown_cols = std::min(cols(), COLS);
  std::vector<cchar_t>& run = st.run;
  for (int r = 0; r < rows(); ++r) {
    auto& span = st.touched[static_cast<std::size_t>(r)];
    const int first = span.first;
    const int last = std::min(span.second, shown_cols - 1);
    span = {cols(), -1};
    if (r >= shown_rows || first > last) continue;
    const Cell* now = grid_row(r).data();
    Cell* had = st.given.data() + static_cast<std::ptrdiff_t>(r) * cols();
    const auto count = static_cast<std::size_t>(last - first + 1);
    // A row drawn over and back again is the common case of a key.
    if (!st.all_new && std::memcmp(now + first, had + first, count * sizeof(Cell)) == 0) continue;
    if (run.size() < count) run.resize(static_cast<std::size_t>(cols()));
    for (int c = first; c <= last;) {
      if (!st.all_new && had[c] == now[c]) {
        ++c;
        continue;
      }
      const int start = c;
      cchar_t* out = run.data();
      for (; c <= last && (st.all_new || had[c] != now[c]); ++c) {
        had[c] = now[c];
        *out++ = st.looks.curses_cell(now[c], st.mono, st.colours);
      }
      mvadd_wchnstr(r, start, run.data(), static_cast<int>(out - run.data()));
      st.output_due = true;
    }
  }
  st.any_touched = false;
  st.all_new = false;
}

// Curses' screen cleared; every cell goes to it again.
void NcursesTerminal::redraw_all() {
  State& st = *st_;
  clear();
  st.given.assign(static_cast<std::size_t>(rows() * cols()), Cell{});
  st.touched.assign(static_cast<std::size_t>(rows()), {0, cols() - 1});
  st.any_touched = true;
  st.all_new = true;
  st.output_due = true;
}

// The cursor goes with the next update, its shape only when it differs
// from the one shown (a screen that hides it and one that shows it again
// before the update write nothing).
void NcursesTerminal::show_cursor() {
  State& st = *st_;
  move(cursor_row(), cursor_col());
  if (st.cursor_given != std::pair{cursor_row(), cursor_col()}) {
    st.cursor_given = {cursor_row(), cursor_col()};
    st.output_due = true;
  }
  if (st.shape_shown == cursor_shape()) return;
  st.shape_shown = cursor_shape();
  switch (cursor_shape()) {
    case CursorShape::hidden: curs_set(0); break;
    case CursorShape::type2:
      curs_set(2);
      if (st.set_shape) putp(tiparm(st.set_shape, 2));
      break;
    case CursorShape::type5:
      curs_set(1);
      if (st.set_shape) putp(tiparm(st.set_shape, 4));
      break;
  }
}

namespace {

// Waits until the terminal holds the 80 x 25 screen, with the message wrapped
// to the terminal's width; ESC or Ctrl-C gives up.
void wait_for_size(const Terminal& t) {
  while (!big_enough(t)) {
    erase();
    const std::string sizes = "need " + std::to_string(t.cols()) + " x " + std::to_string(t.rows()) + ", have " +
                              std::to_string(COLS) + " x " + std::to_string(LINES);
    const std::string msg = "Terminal too small: " + sizes + ". Enlarge the window, or press ESC to leave.";
    const auto lines = wrap_text(msg, COLS);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i)
      mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), COLS);
    refresh();
    wint_t ch;
    const int rc = get_wch_waiting(&ch);
    if (rc == OK && (ch == 0x1B || ch == 0x03))
      throw SessionEnd{1, "left at \"Terminal too small\": " + sizes + "."};
  }
}

}  // namespace

void NcursesTerminal::flush() {
  if (!big_enough(*this)) {
    wait_for_size(*this);
    redraw_all();
  }
  State& st = *st_;
  st.active = true;
  give_changes();
  if (st.suspended) {
    // Taken back first, so that the cursor's shape goes to the program's
    // screen (the terminal keeps it per screen).
    move(cursor_row(), cursor_col());
    st.cursor_given = {cursor_row(), cursor_col()};
    refresh();
    st.suspended = false;
    st.output_due = false;
  }
  show_cursor();
  if (!st.output_due) return;
  refresh();
  st.output_due = false;
}

void NcursesTerminal::wait(int hundredths) {
  flush();
  Terminal::wait(hundredths);
}

namespace {

// After an ESC: the rest of a sequence curses did not know, read without
// waiting. An ESC alone is the ESC key; an ESC followed by a character that
// cannot start a sequence is the ESC key typed quickly before that one.
std::vector<Key> read_escape() {
  std::string seq = "\x1b";
  wint_t last = 0;
  nodelay(stdscr, TRUE);
  for (;;) {
    if (get_wch(&last) != OK) break;
    seq += static_cast<char>(last & 0x7F);
    const auto r = key_from_sequence(seq);
    if (r.match == SequenceMatch::full) {
      nodelay(stdscr, FALSE);
      return {r.key};
    }
    if (r.match == SequenceMatch::none) break;
  }
  nodelay(stdscr, FALSE);
  if (seq.size() == 1) return {keys::kEsc};
  if (seq.size() == 2 && seq[1] != '[' && seq[1] != 'O') {
    if (last == 0x1B) return {keys::kEsc, keys::kEsc};
    if (auto k = key_from_char(static_cast<char32_t>(last))) return {keys::kEsc, *k};
    return {keys::kEsc};
  }
  return {};  // an unknown sequence is dropped
}

}  // namespace

// One key from curses; nothing for input that is not a key (or, without
// waiting, when none is there).
std::optional<Key> NcursesTerminal::decode_one(bool wait) {
  State& st = *st_;
  nodelay(stdscr, wait ? FALSE : TRUE);
  wint_t ch;
  const int rc = wait ? get_wch_waiting(&ch) : get_wch(&ch);
  nodelay(stdscr, FALSE);
  if (rc == ERR) return std::nullopt;
  if (rc == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      // Curses has resized its screen: draw ours again from the grid.
      redraw_all();
      flush();
      return std::nullopt;
    }
    if (auto it = st.codes.find(static_cast<int>(ch)); it != st.codes.end()) return it->second;
    const char* name = keyname(static_cast<int>(ch));
    return name ? key_from_curses_name(name) : std::nullopt;
  }
  if (ch == 0x1B) {
    // Queued here, in order: an ESC can bring the key typed after it.
    const std::vector<Key> ks = read_escape();
    st.pending.insert(st.pending.end(), ks.begin(), ks.end());
    return std::nullopt;
  }
  return key_from_char(static_cast<char32_t>(ch));
}

Key NcursesTerminal::peek_key() {
  for (;;) {
    flush();
    while (st_->pending.empty()) {
      if (auto k = decode_one(true)) st_->pending.push_back(*k);
    }
    if (!is_interrupt(st_->pending.front())) return st_->pending.front();
    st_->pending.pop_front();
    run_interrupt();
  }
}

Key NcursesTerminal::read_key() {
  const Key k = peek_key();
  st_->pending.pop_front();
  return note_key(k);
}

bool NcursesTerminal::key_waiting() {
  // Whoever polls goes on working meanwhile: the screen shows what it drew.
  flush();
  if (!st_->pending.empty()) return true;
  if (auto k = decode_one(false)) st_->pending.push_back(*k);
  return !st_->pending.empty();
}

void NcursesTerminal::discard_typed_keys() {
  st_->pending.clear();
  // Read through rather than flushinp(), so that a resize among the input
  // still redraws the screen; bounded, for input that never stops.
  nodelay(stdscr, TRUE);
  wint_t ch;
  for (int i = 0; i < 4096; ++i) {
    const int rc = get_wch(&ch);
    if (rc == ERR) break;
    if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
      // At once: the next read refreshes by itself.
      redraw_all();
      give_changes();
    }
  }
  nodelay(stdscr, FALSE);
}

void NcursesTerminal::tone(int /*divisor*/, int hundredths) {
  // The screen first: the signal is for what it shows.
  flush();
  // No tone generator: the tones of one signal come back to back, so one
  // bell and one flash stand for the whole run of them.
  if (clock().now() - st_->last_tone_end > Micros{100'000}) {
    beep();
    flash();
  }
  wait(hundredths);
  st_->last_tone_end = clock().now();
}

namespace {

void on_signal(int signo) {
  release_exclusive_ports();
  const auto& r = g_signal_restore;
  if (r.seq_len > 0) {
    [[maybe_unused]] auto n = write(STDOUT_FILENO, r.seq, r.seq_len);
  }
  if (r.have_tio) tcsetattr(STDIN_FILENO, TCSANOW, &r.tio);
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

void on_exit_restore() {
  if (g_guarded) g_guarded->restore();
}

std::terminate_handler g_old_terminate = nullptr;

void on_terminate() {
  if (g_guarded) g_guarded->restore();
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "%s\n", cp437_to_utf8(ex.what()).c_str());
    } catch (...) {
    }
  }
  std::abort();
}

constexpr int kGuardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

TerminalGuard::TerminalGuard(NcursesTerminal& t) {
  static bool exit_hook = false;
  g_guarded = &t;
  if (!exit_hook) {
    std::atexit(on_exit_restore);
    exit_hook = true;
  }
  g_old_terminate = std::set_terminate(on_terminate);
  for (int s : kGuardedSignals) {
    struct sigaction sa{};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(s, &sa, nullptr);
  }
}

TerminalGuard::~TerminalGuard() {
  if (g_guarded) g_guarded->restore();
  for (int s : kGuardedSignals) std::signal(s, SIG_DFL);
  std::set_terminate(g_old_terminate);
  g_guarded = nullptr;
}

}  // namespace vsk
