// The PS 852 link against its model: bits clocked in and read back, pulse
// words and times per type, the blank check and the loop-back that opens it.
#include "eprom/ps852_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "eprom/sim/ps852_programmer.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using sim::DeadLink;
using sim::Ps852Model;
using sim::Ps852Options;

struct Bench {
  explicit Bench(Ps852Options options = {.trace = true}) : model(eprom, clock, options) {
    ps852_open(link, model);
  }
  sim::SimEprom eprom;
  VirtualClock clock;
  Ps852Model model;
  Ps852Link link{clock};
};

std::uint32_t word(std::uint8_t w0, std::uint8_t w1, std::uint8_t w2, std::uint8_t w3) {
  return w0 | w1 << 8 | w2 << 16 | static_cast<std::uint32_t>(w3) << 24;
}

std::uint8_t w3_of(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 24); }

TEST(Ps852Send, BitsLeaveLeastSignificantFirstWithOneClockEachAndOneLatch) {
  Bench b;
  b.link.w = {0x55, 0x00, 0x00, 0x00};
  ps852_send(b.link);
  const auto& writes = b.model.data_writes();
  ASSERT_EQ(writes.size(), 32u * 2 + 2);
  // W0 = 0x55: 1,0,1,0,1,0,1,0, each presented with the clock, then held.
  const std::uint8_t w0_bits[] = {1, 0, 1, 0, 1, 0, 1, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(writes[2 * i], w0_bits[i] | 0x02) << i;
    EXPECT_EQ(writes[2 * i + 1], w0_bits[i]) << i;
  }
  const long clocks = std::count_if(writes.begin(), writes.end(), [](std::uint8_t v) { return v & 0x02; });
  const long latches = std::count(writes.begin(), writes.end(), std::uint8_t{0x04});
  EXPECT_EQ(clocks, 32);
  EXPECT_EQ(latches, 1);
  EXPECT_EQ(writes[64], 0x04);
  EXPECT_EQ(writes[65], 0x00);
  ASSERT_EQ(b.model.latched_words().size(), 1u);
  EXPECT_EQ(b.model.latched_words()[0], word(0x55, 0, 0, 0));
}

TEST(Ps852Receive, FirstBitReadBecomesBitZero) {
  Bench b;
  for (const std::uint8_t v : {0x01, 0x80, 0xA5, 0x3C}) {
    b.eprom.cells[0x10] = v;
    EXPECT_EQ(ps852_read_byte(b.link, 0x10), v);
  }
}

TEST(Ps852ReadByte, WordsPerType) {
  struct Case {
    int type;
    std::uint16_t address;
    std::uint32_t word;
  };
  const Case cases[] = {
      {2, 0x0ABC, word(0x77, 0xBC, 0xCA, 0x10)},
      {0, 0x0ABC, word(0x77, 0xBC, 0x2A, 0x00)},
      {1, 0x0F00, word(0x77, 0x00, 0x2F, 0x00)},
  };
  for (const auto& c : cases) {
    Bench b;
    b.link.type_index = c.type;
    b.link.w[0] = 0x77;  // W0 is left as it was
    b.eprom.cells[c.address] = 0x5C;
    EXPECT_EQ(ps852_read_byte(b.link, c.address), 0x5C);
    ASSERT_EQ(b.model.latched_words().size(), 1u);
    EXPECT_EQ(b.model.latched_words()[0], c.word) << std::hex << b.model.latched_words()[0];
  }
}

TEST(Ps852ProgramByte, PulseWordThenAfterPulseWords) {
  Bench b;
  b.link.type_index = 0;  // 2732
  const Micros start = b.clock.now();
  EXPECT_EQ(ps852_program_byte(b.link, 0x0123, 0x5A), 0x5A);
  const auto& latched = b.model.latched_words();
  ASSERT_EQ(latched.size(), 5u);
  EXPECT_EQ(latched[0], word(0x5A, 0x23, 0x21, 0x3C));
  EXPECT_EQ(w3_of(latched[1]), 0x19);
  EXPECT_EQ(w3_of(latched[2]), 0x18);
  EXPECT_EQ(w3_of(latched[3]), 0x18);  // the extra latch before the read-back
  EXPECT_EQ(w3_of(latched[4]), 0x19);
  for (const auto w : latched) EXPECT_EQ(w & 0x00FFFFFF, word(0x5A, 0x23, 0x21, 0) & 0x00FFFFFF);
  EXPECT_EQ(b.eprom.cells[0x123], 0x5A);
  EXPECT_GE(b.clock.now() - start, Micros{30'000});
  EXPECT_EQ(b.model.stats().pulses, 1);
  EXPECT_EQ(b.model.stats().short_pulses, 0);
}

TEST(Ps852ProgramByte, PulseHeldAtLeastItsTimeForEachType) {
  for (int type = 0; type < 3; ++type) {
    Bench b(Ps852Options{.access_cost = Micros{2}});
    b.link.type_index = type;
    ps852_idle(b.link);
    for (std::uint16_t a = 0; a < 16; ++a) EXPECT_EQ(ps852_program_byte(b.link, a, 0x40 | a), 0x40 | a);
    EXPECT_EQ(b.model.stats().pulses, 16);
    EXPECT_EQ(b.model.stats().short_pulses, 0);
    EXPECT_GE(b.model.stats().shortest_pulse, kPs852Types[type].pulse);
  }
}

TEST(Ps852Model, ShortPulseProgramsNothingAndIsCounted) {
  Bench b;
  b.link.w = {0x00, 0x05, 0x20, 0x3C};  // 2732 pulse word at 0x005
  ps852_send(b.link);
  b.clock.advance(Micros{29'999});
  ps852_all_off(b.link);
  EXPECT_EQ(b.eprom.cells[5], 0xFF);
  EXPECT_EQ(b.model.stats().short_pulses, 1);
}

TEST(Ps852ProgramByte, ZeroBitReadsBackAsZero) {
  Bench b;
  b.link.type_index = 2;
  b.eprom.program(0x0ABC, 0xF0);
  EXPECT_EQ(ps852_program_byte(b.link, 0x0ABC, 0x0F), 0x00);
}

TEST(Ps852LinkTest, AnswersOnlyWhenTheProgrammerLoopsBack) {
  struct Case {
    DeadLink dead;
    int result;
    std::size_t exchanges;  // words latched before the verdict
  };
  const Case cases[] = {
      {DeadLink::none, 0, 3},  // 0x55, 0xAA, all off
      {DeadLink::stuck_low, -1, 1},
      {DeadLink::stuck_high, -1, 1},
  };
  for (const auto& c : cases) {
    Bench b(Ps852Options{.dead = c.dead, .trace = true});
    EXPECT_EQ(ps852_link_test(b.link), c.result);
    const auto& latched = b.model.latched_words();
    ASSERT_EQ(latched.size(), c.exchanges);
    EXPECT_EQ(latched[0], word(0x55, 0, 0, 0x04));
    if (c.result == 0) {
      EXPECT_EQ(latched[1], word(0xAA, 0, 0, 0x04));
      EXPECT_EQ(latched[2], 0u);
    }
  }
}

TEST(Ps852OpenClose, ControlBitThreeClearedWhileOpenThenRestored) {
  Bench b;  // opened by the bench
  EXPECT_EQ(b.model.control(), 0x0C & ~0x08);
  ps852_close(b.link);
  EXPECT_EQ(b.model.control(), 0x0C);
}

TEST(Ps852BlankCheck, StopsAtTheFirstProgrammedCell) {
  Bench b;
  EXPECT_EQ(ps852_blank_check(b.link), 0);
  EXPECT_EQ(b.model.latched_words().size(), 0x1000u);
  Bench c;
  c.eprom.program(0x0800, 0xFE);
  EXPECT_EQ(ps852_blank_check(c.link), -1);
  EXPECT_EQ(c.model.latched_words().size(), 0x801u);
  Bench dead(Ps852Options{.dead = DeadLink::stuck_low});
  EXPECT_EQ(ps852_blank_check(dead.link), -1);
}

TEST(Ps852PulseLoop, StepsScaleWithTheLoopSpeedFactor) {
  struct Case {
    int ms, factor;
    long steps;
  };
  const Case cases[] = {{30, 1, 3900}, {1, 1, 130}, {30, 13, 300}, {1, 3, 43}, {30, 0, 3900}};
  for (const auto& c : cases) EXPECT_EQ(ps852_pulse_loop_steps(c.ms, c.factor), c.steps);
}

}  // namespace
}  // namespace vsk
