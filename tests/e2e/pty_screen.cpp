// The pseudo-terminal harness: the program started as from a shell, its
// output fed to the screen model, its queries answered, waits until it settles.
#include "e2e/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "model/cp437.h"

namespace vsk::e2e {
namespace {

int settermprop(VTermProp prop, VTermValue* value, void* user) {
  auto* props = static_cast<TermProps*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) props->cursor_visible = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) props->alt_screen = value->boolean != 0;
  return 1;
}

// Answers to terminal queries (cursor position, device attributes) go back to the program.
void write_back(const char* bytes, size_t len, void* user) {
  int fd = *static_cast<int*>(user);
  while (len > 0) {
    ssize_t n = ::write(fd, bytes, len);
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<size_t>(n);
  }
}

Colour to_colour(const VTermScreen* screen, VTermColor c, bool fg) {
  Colour out;
  out.is_default = fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
  if (VTERM_COLOR_IS_INDEXED(&c)) out.index = c.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &c);
  out.red = c.rgb.red;
  out.green = c.rgb.green;
  out.blue = c.rgb.blue;
  return out;
}

[[noreturn]] void exec_child(const LaunchOptions& o) {
  if (!o.working_dir.empty() && ::chdir(o.working_dir.c_str()) != 0) _exit(126);
  ::setenv("TERM", "xterm-256color", 1);
  ::unsetenv("COLUMNS");
  ::unsetenv("LINES");
  for (const auto& e : o.env) {
    auto eq = e.find('=');
    if (eq != std::string::npos) ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
  if (!o.stdin_path.empty()) {
    const int in = ::open(o.stdin_path.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) _exit(126);
    ::close(in);
  }
  // As from a terminal's shell: every signal at its default and none
  // blocked, however the test itself was started (a background job ignores
  // Ctrl-C, nohup the hang-up).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &default_action, nullptr);
  sigset_t blocked;
  sigemptyset(&blocked);
  if (o.hangup_blocked) sigaddset(&blocked, SIGHUP);
  sigprocmask(SIG_SETMASK, &blocked, nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(o.program.c_str()));
  for (const auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(o.program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

PtyScreen::PtyScreen(const LaunchOptions& o) : rows_(o.rows), cols_(o.cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  child_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (child_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (child_ == 0) exec_child(o);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, write_back, &master_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = settermprop;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, &props_);
  vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() {
  if (!exited_ && child_ > 0) {
    ::kill(child_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  if (vt_) vterm_free(vt_);
}

void PtyScreen::send(std::string_view bytes) {
  write_back(bytes.data(), bytes.size(), &master_);
}

void PtyScreen::signal(int signo) {
  if (!exited_ && child_ > 0) ::kill(child_, signo);
}

void PtyScreen::hang_up() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

std::string PtyScreen::up_key() {
  std::string bytes;
  vterm_output_set_callback(
      vt_, [](const char* b, size_t len, void* user) { static_cast<std::string*>(user)->append(b, len); }, &bytes);
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  vterm_output_set_callback(vt_, write_back, &master_);
  return bytes;
}

bool PtyScreen::press_escape(const std::function<bool()>& taken, std::chrono::milliseconds timeout) {
  send("\x1b");
  return wait_until(taken, timeout);
}

bool PtyScreen::pump(std::chrono::milliseconds wait) {
  pollfd p{master_, POLLIN, 0};
  int r = ::poll(&p, 1, static_cast<int>(wait.count()));
  bool got = false;
  if (r > 0) {
    char buf[8192];
    for (;;) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;  // EAGAIN, or EIO once the child has closed the pty
      output_.append(buf, static_cast<size_t>(n));
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      got = true;
      last_output_ = Clock::now();
    }
  }
  reap(false);
  return got;
}

void PtyScreen::reap(bool block) {
  if (exited_ || child_ <= 0) return;
  int status = 0;
  pid_t r = ::waitpid(child_, &status, block ? 0 : WNOHANG);
  if (r == child_) {
    exited_ = true;
    if (WIFEXITED(status)) exit_status_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end_signal_ = WTERMSIG(status);
  }
}

// Running or in an uninterruptible wait: still at work. A program that
// waits for its input, sleeps or is stopped is not.
bool PtyScreen::child_running() const {
  if (exited_ || child_ <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(child_) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const auto end_of_name = text.rfind(") ");
  if (end_of_name == std::string::npos || end_of_name + 2 >= text.size()) return false;
  const char state = text[end_of_name + 2];
  return state == 'R' || state == 'D';
}

bool PtyScreen::settle(Clock::time_point deadline) {
  for (;;) {
    if (exited_) {
      while (pump(std::chrono::milliseconds(0))) {
      }
      return true;
    }
    if (Clock::now() - last_output_ >= kQuietAfter && !child_running() && !pump(std::chrono::milliseconds(0)))
      return true;
    if (Clock::now() >= deadline) return false;
    pump(std::chrono::milliseconds(5));
  }
}

bool PtyScreen::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout, Settle how) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) {
      if (how == Settle::at_once) return true;
      if (!settle(deadline)) return done();
      if (done()) return true;
      continue;
    }
    if (Clock::now() >= deadline) return false;
    if (exited_) {
      // Drain what is left, then one last look.
      while (pump(std::chrono::milliseconds(0))) {
      }
      return done();
    }
    pump(std::chrono::milliseconds(5));
  }
}

bool PtyScreen::wait_for_text(std::string_view utf8, std::chrono::milliseconds timeout, Settle how) {
  return wait_until([&] { return screen_contains(utf8); }, timeout, how);
}

bool PtyScreen::wait_for_texts(std::initializer_list<std::string_view> utf8, std::chrono::milliseconds timeout) {
  return wait_until(
      [&] {
        for (auto t : utf8)
          if (!screen_contains(t)) return false;
        return true;
      },
      timeout);
}

bool PtyScreen::wait_for_text_gone(std::string_view utf8, std::chrono::milliseconds timeout) {
  return wait_until([&] { return !screen_contains(utf8); }, timeout);
}

std::optional<int> PtyScreen::wait_exit(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (!exited_ && Clock::now() < deadline) pump(std::chrono::milliseconds(5));
  while (pump(std::chrono::milliseconds(0))) {
  }
  if (!exited_) return std::nullopt;
  return exit_status_;
}

Cell PtyScreen::cell(int row, int col) const {
  VTermScreenCell c{};
  VTermPos pos{row, col};
  vterm_screen_get_cell(screen_, pos, &c);
  Cell out;
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) append_utf8(text, c.chars[i]);
  out.text = text.empty() ? std::string(1, ' ') : std::move(text);
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  out.fg = to_colour(screen_, c.fg, true);
  out.bg = to_colour(screen_, c.bg, false);
  return out;
}

std::string PtyScreen::row_text(int row) const {
  std::string line;
  for (int col = 0; col < cols_; ++col) line += cell(row, col).text;
  return line;
}

std::string PtyScreen::screen_text() const {
  std::string all;
  for (int row = 0; row < rows_; ++row) {
    if (row) all += '\n';
    all += row_text(row);
  }
  return all;
}

bool PtyScreen::screen_contains(std::string_view utf8) const {
  for (int row = 0; row < rows_; ++row)
    if (row_text(row).find(utf8) != std::string::npos) return true;
  return false;
}

TempDir::TempDir() {
  auto base = std::filesystem::temp_directory_path() / "vaskor-e2e-XXXXXX";
  std::string templ = base.string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace vsk::e2e
