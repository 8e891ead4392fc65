// Line-error marks on any byte stream: every byte is taken or left waiting
// for the rest of a mark, never more than two.
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "platform/serial_port.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::deque<std::uint8_t> raw(data, data + size);
  std::size_t taken = 0;
  while (vsk::take_marked_byte(raw)) ++taken;
  if (raw.size() > 2 || taken > size) std::abort();
  return 0;
}
