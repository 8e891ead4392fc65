#pragma once
// A terminal in memory for tests: scripted keys, a readable grid, virtual time.
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/terminal.h"

namespace vsk {

// read_key or peek_key on an empty script: the test forgot a key; never hangs.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

struct ToneRecord {
  int divisor;
  int hundredths;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

// The memory terminal's own clock, built before the Terminal base that refers to it.
struct OwnVirtualClock {
  VirtualClock own_clock;
};

class MemoryTerminal : private OwnVirtualClock, public Terminal {
 public:
  // On a virtual clock of its own.
  explicit MemoryTerminal(int rows = 25, int cols = 80, bool monochrome = false);
  // On a clock shared with what else the test runs (a programmer link);
  // `clock` must outlive the terminal.
  explicit MemoryTerminal(Clock& clock, int rows = 25, int cols = 80, bool monochrome = false);

  // Appends keys to the script.
  void push_keys(std::initializer_list<Key> ks);
  void push_key(Key k);
  // Appends the keys that type a CP437 text.
  void type(std::string_view cp437);
  std::size_t keys_left() const { return script_.size(); }
  // A key typed while the program is busy (not waiting for one): it waits
  // in the keyboard buffer, is read before the script's keys, and is gone
  // when the program discards the typed keys. The script's keys are typed
  // only when a key is asked for, so no discard drops them.
  void type_ahead(Key k) { typed_.push_back(k); }
  // How many typed-ahead keys the program read, and how many it dropped.
  int typed_ahead_read() const { return typed_read_; }
  int typed_ahead_discarded() const { return typed_discarded_; }

  // One row as UTF-8 text (CP437 glyphs), trailing blanks kept.
  std::string row_text(int row) const;
  // Part of a row as UTF-8 text.
  std::string text_at(int row, int col, int width) const;
  std::vector<std::string> screen_text() const;
  std::uint8_t attr_at(int row, int col) const { return cell(row, col).attr; }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void clear_tones() { tones_.clear(); }
  // Time spent in wait(), tones not counted.
  std::int64_t waited_ms() const { return waited_ms_; }
  // How often a key was peeked at.
  int peeks() const { return peeks_; }
  int flushes() const { return flushes_; }

  int video_mode() const override;
  bool set_video_mode(int mode) override;
  Key read_key() override;
  Key peek_key() override;
  bool key_waiting() override;
  void discard_typed_keys() override;
  void tone(int divisor, int hundredths) override;
  void wait(int hundredths) override;
  void flush() override { ++flushes_; }

 private:
  Key next_key();
  std::deque<Key>& source();

  std::deque<Key> typed_;
  int typed_read_ = 0;
  int typed_discarded_ = 0;
  std::deque<Key> script_;
  std::vector<ToneRecord> tones_;
  std::int64_t waited_ms_ = 0;
  int flushes_ = 0;
  int peeks_ = 0;
  bool monochrome_;
  bool lines43_ = false;
};

}  // namespace vsk
