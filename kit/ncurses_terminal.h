#pragma once
// The terminal for people: ncursesw, the 80 x 25 screen at the top left.
#include <memory>
#include <optional>

#include "kit/terminal.h"

namespace vsk {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal; `rows` is 25 (or 43 for the 43-line mode).
  // `clock` (the system's monotonic one) must outlive the terminal.
  explicit NcursesTerminal(Clock& clock, int rows = 25);
  ~NcursesTerminal() override;

  // Puts the user's terminal back (idempotent); drawing again takes it over.
  void restore() override;

  int video_mode() const override;
  bool set_video_mode(int mode) override;
  Key read_key() override;
  Key peek_key() override;
  bool key_waiting() override;
  void discard_typed_keys() override;
  void tone(int divisor, int hundredths) override;
  void wait(int hundredths) override;
  // Writes what changed since the last time, if anything did; every wait
  // (for a key, a poll for one, a time, a tone) and restore() do so first.
  void flush() override;

 protected:
  void cells_changed(int row, int first, int last) override;

 private:
  struct State;
  void give_changes();
  void redraw_all();
  void show_cursor();
  std::optional<Key> decode_one(bool wait);
  std::unique_ptr<State> st_;
};

// Restores the terminal on every way out: end of scope, std::exit, SIGINT,
// SIGTERM, SIGHUP, an uncaught exception. One guard at a time.
class TerminalGuard {
 public:
  explicit TerminalGuard(NcursesTerminal& t);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;
};

}  // namespace vsk
