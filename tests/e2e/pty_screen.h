#pragma once
// Runs a program in a pseudo-terminal and keeps a libvterm model of its
// screen, so a test sees what a user would see in an xterm.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vsk::e2e {

// Keys as xterm sends them.
namespace keys {
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kF8 = "\x1b[19~";
inline constexpr std::string_view kF9 = "\x1b[20~";
inline constexpr std::string_view kBackspace = "\x7f";
}  // namespace keys

struct Colour {
  bool is_default = true;
  int index = -1;  // palette index when the program chose an indexed colour
  unsigned char red = 0, green = 0, blue = 0;
};

struct Cell {
  std::string text;  // UTF-8, a blank for an empty cell
  bool bold = false;
  bool reverse = false;
  Colour fg;
  Colour bg;
};

// Terminal state the program set through escape sequences.
struct TermProps {
  bool cursor_visible = true;
  bool alt_screen = false;
};

struct LaunchOptions {
  std::string program;
  std::vector<std::string> args;
  std::string working_dir;
  int rows = 25;
  int cols = 80;
  std::vector<std::string> env;  // extra NAME=value entries
  std::string stdin_path = {};   // standard input from this file instead of the terminal
  bool hangup_blocked = false;   // SIGHUP blocked, so a hang-up reaches the program only as its input's end
};

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds kGenerousTimeout{15000};
// The screen is quiet when the program has written nothing for this long and
// is not running: it waits for a key (or sleeps), so what it drew is whole.
inline constexpr std::chrono::milliseconds kQuietAfter{40};

// Whether a wait ends only once the screen is quiet. `at_once` is for a state
// that lasts only while the program works (a box shown during a burn), which
// may be gone by the time it is quiet; such a wait must not be followed by a
// comparison of the screen.
enum class Settle { quiet, at_once };

class PtyScreen {
 public:
  explicit PtyScreen(const LaunchOptions& options);
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  void send(std::string_view bytes);
  // Sends a signal to the program.
  void signal(int signo);
  // Closes the terminal's side, as a closed window or a dropped connection does.
  void hang_up();
  // What this terminal would send for the Up key in the mode the program
  // has set: "\x1b[A" normally, "\x1bOA" with the keypad in application mode.
  std::string up_key();
  // ESC alone, then waits until `taken` holds: the screen shows that the
  // program has read the key. A terminal tells the ESC key from the start of
  // a sequence only by the gap after it, so the next key must not follow
  // sooner. True when it held within the time-out.
  bool press_escape(const std::function<bool()>& taken,
                    std::chrono::milliseconds timeout = kGenerousTimeout);

  // Reads output until the predicate holds on a quiet screen, or the time-out
  // passes; true when it held. A predicate that stops holding while the
  // screen settles is waited for again. A program that never goes quiet
  // within the time-out is taken as it is then.
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = kGenerousTimeout, Settle settle = Settle::quiet);
  bool wait_for_text(std::string_view utf8, std::chrono::milliseconds timeout = kGenerousTimeout,
                     Settle settle = Settle::quiet);
  // Until every text shows at once.
  bool wait_for_texts(std::initializer_list<std::string_view> utf8,
                      std::chrono::milliseconds timeout = kGenerousTimeout);
  bool wait_for_text_gone(std::string_view utf8,
                          std::chrono::milliseconds timeout = kGenerousTimeout);

  // Waits for the program to end; its exit status, or nothing on a time-out
  // or when a signal ended it.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = kGenerousTimeout);
  // The signal that ended the program, once it has ended by one.
  std::optional<int> end_signal() const { return end_signal_; }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::string row_text(int row) const;
  std::string screen_text() const;  // rows joined by '\n'
  bool screen_contains(std::string_view utf8) const;
  Cell cell(int row, int col) const;
  bool cursor_visible() const { return props_.cursor_visible; }
  bool alt_screen() const { return props_.alt_screen; }
  const std::string& output() const { return output_; }  // every byte the program wrote
  bool exited() const { return exited_; }
  pid_t pid() const { return child_; }

 private:
  bool pump(std::chrono::milliseconds wait);
  void reap(bool block);
  // Until the screen is quiet (true) or `deadline` (false).
  bool settle(Clock::time_point deadline);
  bool child_running() const;

  int rows_;
  int cols_;
  int master_ = -1;
  pid_t child_ = -1;
  bool exited_ = false;
  std::optional<int> exit_status_;
  std::optional<int> end_signal_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  TermProps props_;
  std::string output_;
  Clock::time_point last_output_ = Clock::now();
};

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vsk::e2e
