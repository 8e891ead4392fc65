// The system clock's waits and the virtual clock the tests run on.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

// Pulse times are minimums: a wait may run late, never early.
TEST(SystemClock, WaitsNeverEndEarly) {
  SystemClock clock;
  for (const Micros d : {Micros{0}, Micros{1}, Micros{150}, Micros{1'000}, Micros{5'000}}) {
    const Micros start = clock.now();
    clock.wait_until(start + d);
    EXPECT_GE(clock.now() - start, d);
    const Micros again = clock.now();
    clock.sleep_for(d);
    EXPECT_GE(clock.now() - again, d);
  }
}

TEST(VirtualClock, MovesOnlyWhenWaitedOnOrStepped) {
  VirtualClock clock(Micros{100});
  EXPECT_EQ(clock.now(), Micros{100});
  clock.sleep_for(Micros{50});
  clock.wait_until(Micros{120});  // already past: no step back
  EXPECT_EQ(clock.now(), Micros{150});
  clock.wait_until(Micros{1'000});
  clock.advance(Micros{1});
  EXPECT_EQ(clock.now(), Micros{1'001});
}

}  // namespace
}  // namespace vsk
