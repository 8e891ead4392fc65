// Line errors and doubled 0xFF bytes as the serial port marks them, undone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/serial_port.h"

namespace vsk {
namespace {

struct MarkCase {
  std::vector<std::uint8_t> raw;
  std::vector<SerialByte> bytes;  // taken in order
  std::size_t left;               // bytes waiting for the rest of a mark
};

TEST(SerialMarks, LineErrorsAndDoubledFFAreUndone) {
  const MarkCase cases[] = {
      {{0x41, 0x42}, {{0x41, 0}, {0x42, 0}}, 0},
      {{0xFF, 0xFF, 0x00}, {{0xFF, 0}, {0x00, 0}}, 0},
      {{0xFF, 0x00, 0x5A, 0x01}, {{0x5A, kLineFraming}, {0x01, 0}}, 0},
      {{0xFF, 0x00, 0x00}, {{0x00, kLineBreak}}, 0},
      {{0xFF}, {}, 1},
      {{0x10, 0xFF, 0x00}, {{0x10, 0}}, 2},
      {{0xFF, 0x33}, {{0xFF, 0}, {0x33, 0}}, 0},
  };
  for (const auto& c : cases) {
    std::deque<std::uint8_t> raw(c.raw.begin(), c.raw.end());
    std::vector<SerialByte> got;
    while (auto b = take_marked_byte(raw)) got.push_back(*b);
    ASSERT_EQ(got.size(), c.bytes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].value, c.bytes[i].value) << i;
      EXPECT_EQ(got[i].line_status, c.bytes[i].line_status) << i;
    }
    EXPECT_EQ(raw.size(), c.left);
  }
}

}  // namespace
}  // namespace vsk
