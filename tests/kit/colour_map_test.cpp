// PC colours to curses colours and pairs.
#include "kit/colour_map.h"

#include <gtest/gtest.h>

#include <set>

namespace vsk {
namespace {

TEST(ColourMap, PcColoursToCurses) {
  struct Case {
    std::uint8_t attr;
    int colours;
    ColourSpec expected;
  };
  // Curses numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const Case cases[] = {
      {0x07, 8, {7, 0, false, false}},   {0x1B, 8, {6, 4, true, false}},
      {0x1B, 16, {14, 4, false, false}}, {0x7E, 8, {3, 7, true, false}},
      {0x7E, 256, {11, 7, false, false}}, {0x5F, 8, {7, 5, true, false}},
      {0x17, 16, {7, 4, false, false}},  {0x3C, 16, {9, 6, false, false}},
      {0x70, 8, {0, 7, false, false}},   {0x60, 8, {0, 3, false, false}},
      {0x8F, 16, {15, 0, false, true}},  {0xF1, 8, {4, 7, false, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour_for_attr(c.attr, c.colours), c.expected) << std::hex << int(c.attr) << " " << c.colours;
}

TEST(ColourMap, PairsAreDistinctPerColourPairAndInRange) {
  for (int colours : {8, 16}) {
    std::set<std::pair<short, short>> seen_specs;
    std::set<short> seen_pairs;
    for (int a = 0; a < 256; ++a) {
      const auto attr = static_cast<std::uint8_t>(a);
      const short p = pair_for_attr(attr, colours);
      EXPECT_GE(p, 1);
      EXPECT_LE(p, pairs_needed(colours));
      const auto s = colour_for_attr(attr, colours);
      // Two attributes share a pair exactly when they share the colours.
      EXPECT_EQ(seen_specs.insert({s.fg, s.bg}).second, seen_pairs.insert(p).second)
          << std::hex << a;
    }
    EXPECT_EQ(static_cast<int>(seen_pairs.size()), pairs_needed(colours));
  }
}

}  // namespace
}  // namespace vsk
