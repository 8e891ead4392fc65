// What start-up measures of the machine: free memory and the loop speed.
#include "shell/machine.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(Machine, ReadsMemAvailable) {
  EXPECT_EQ(parse_mem_available("MemTotal: 100 kB\nMemFree:  5 kB\nMemAvailable:   12 kB\n"), 12u * 1024);
  EXPECT_EQ(parse_mem_available("MemTotal: 100 kB\n"), std::nullopt);
  EXPECT_EQ(parse_mem_available("MemAvailable: x kB\n"), std::nullopt);
  EXPECT_GT(measure_loop_speed_factor(), 0.0);
}

}  // namespace
}  // namespace vsk
