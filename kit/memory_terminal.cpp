#include "kit/memory_terminal.h"

#include "model/cp437.h"

namespace vsk {

MemoryTerminal::MemoryTerminal(int rows, int cols, bool monochrome)
    : Terminal(rows, cols, own_clock), monochrome_(monochrome) {}

MemoryTerminal::MemoryTerminal(Clock& clock, int rows, int cols, bool monochrome)
    : Terminal(rows, cols, clock), monochrome_(monochrome) {}

void MemoryTerminal::push_keys(std::initializer_list<Key> ks) {
  for (Key k : ks) script_.push_back(k);
}

void MemoryTerminal::push_key(Key k) { script_.push_back(k); }

void MemoryTerminal::type(std::string_view cp437) {
  for (unsigned char ch : cp437) script_.push_back(key_for_char(ch));
}

std::string MemoryTerminal::text_at(int row, int col, int width) const {
  std::string bytes;
  for (int c = col; c < col + width; ++c) bytes += static_cast<char>(cell(row, c).ch);
  return cp437_to_utf8(bytes);
}

std::string MemoryTerminal::row_text(int row) const { return text_at(row, 0, cols()); }

std::vector<std::string> MemoryTerminal::screen_text() const {
  std::vector<std::string> out;
  for (int r = 0; r < rows(); ++r) out.push_back(row_text(r));
  return out;
}

int MemoryTerminal::video_mode() const {
  if (lines43_) return video::kLines43;
  return monochrome_ ? video::kMonochrome : video::kColour80;
}

bool MemoryTerminal::set_video_mode(int mode) {
  if (mode == video::kLines43) {
    lines43_ = true;
    resize_grid(43, cols());
    return true;
  }
  if (mode == video::kColour80 || mode == video::kMonochrome) {
    lines43_ = false;
    resize_grid(25, cols());
    return true;
  }
  return false;
}

// Typed-ahead keys first: they were typed before the script's next one.
std::deque<Key>& MemoryTerminal::source() { return typed_.empty() ? script_ : typed_; }

// The next key, after any Ctrl-C the interrupt hook takes.
Key MemoryTerminal::next_key() {
  for (;;) {
    std::deque<Key>& keys = source();
    if (keys.empty()) throw ScriptExhausted();
    const Key k = keys.front();
    if (!is_interrupt(k)) return k;
    keys.pop_front();
    run_interrupt();
  }
}

Key MemoryTerminal::read_key() {
  const Key k = next_key();
  if (!typed_.empty()) ++typed_read_;
  source().pop_front();
  return note_key(k);
}

Key MemoryTerminal::peek_key() {
  const Key k = next_key();
  ++peeks_;
  return k;
}

bool MemoryTerminal::key_waiting() { return !typed_.empty() || !script_.empty(); }

void MemoryTerminal::discard_typed_keys() {
  typed_discarded_ += static_cast<int>(typed_.size());
  typed_.clear();
}

void MemoryTerminal::tone(int divisor, int hundredths) {
  tones_.push_back({divisor, hundredths});
  Terminal::wait(hundredths);
}

void MemoryTerminal::wait(int hundredths) {
  if (hundredths <= 0) return;
  Terminal::wait(hundredths);
  waited_ms_ += hundredths * 10;
}

}  // namespace vsk
