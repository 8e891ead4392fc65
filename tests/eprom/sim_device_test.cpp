// Names of the simulated programmers: each option within its bound or the
// whole name refused.
#include "eprom/sim/sim_device.h"

#include <gtest/gtest.h>

namespace vsk::sim {
namespace {

// Every number of a simulator option is bounded; one beyond its bound, or
// no number, refuses the whole name.
TEST(SimDevice, OptionsAndTheirBounds) {
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {
      {"sim", true},
      {"sim:timeout=3600000,paced,silent-at=0xFFFF,wrong-echo=1000", true},
      {"sim:timeout=3600001", false},
      {"sim:timeout=9223372036854775807", false},
      {"sim:timeout=99999999999999999999", false},
      {"sim:access-cost=1000000", true},
      {"sim:access-cost=1000001", false},
      {"sim:wrong-echo=2147483648", false},
      {"sim:silent-at=0x10000", false},
      {"sim:mismatch-at=-1", false},
      {"sim:line-error-at=12x", false},
      {"sim:eprom=", false},
      {"sim:loud", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto d = parse_sim_device(c.name, error);
    EXPECT_EQ(d.has_value(), c.taken) << c.name << ": " << error;
    EXPECT_EQ(error.empty(), c.taken) << c.name;
  }
  std::string error;
  const auto d = parse_sim_device("sim:timeout=3600000,access-cost=1000000,wrong-echo=3,silent-at=0x123", error);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->timeout, Micros{3'600'000'000LL});
  EXPECT_EQ(d->ps852.access_cost, Micros{1'000'000});
  EXPECT_EQ(d->serial.wrong_echoes, 3);
  EXPECT_EQ(d->serial.silent_at, 0x123);
}

}  // namespace
}  // namespace vsk::sim
