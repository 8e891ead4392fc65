#pragma once
// A memory terminal whose keys are made one at a time by produce(), as a
// soak test makes them; a peeked key is the one the next read returns.
#include <optional>

#include "kit/memory_terminal.h"

namespace vsk::testing {

class ProducedKeysTerminal : public MemoryTerminal {
 public:
  using MemoryTerminal::MemoryTerminal;

  Key read_key() override {
    const Key k = peek_key();
    next_.reset();
    return note_key(k);
  }
  Key peek_key() override {
    if (!next_) next_ = produce();
    return *next_;
  }

 protected:
  virtual Key produce() = 0;

 private:
  std::optional<Key> next_;
};

}  // namespace vsk::testing
