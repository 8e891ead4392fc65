// The channel area of the image: used slots first then fill, entries without
// a frequency, the entry a failure names, and where the decode stops.
#include "image/channel_area.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vsk {
namespace {

ChannelEntry on_2m(std::int16_t number, std::int32_t offset = 0) {
  return {number, 14600000 + offset, 14600000 + offset, 0, 0, 1};
}

bool all_ff(const WorkingImage& im, std::size_t from, std::size_t to) {
  return std::all_of(im.begin() + static_cast<std::ptrdiff_t>(from), im.begin() + static_cast<std::ptrdiff_t>(to + 1),
                     [](auto b) { return b == 0xFF; });
}

TEST(ChannelArea, UsedSlotsFirstThenFill) {
  struct Case {
    int channels;
    std::size_t first_free;
  };
  for (auto c : {Case{0, 823}, Case{3, 853}, Case{20, 1023}}) {
    WorkingImage im{};
    ChannelTable t{};
    for (int i = 0; i < c.channels; ++i) t[static_cast<std::size_t>(i)] = on_2m(static_cast<std::int16_t>(i), i * 2500);
    ASSERT_TRUE(encode_channels(t, 1, im).ok());
    EXPECT_TRUE(all_ff(im, c.first_free, 1023)) << c.channels;
    if (c.channels) {
      const int last = c.channels - 1;
      EXPECT_EQ(im[c.first_free - 10], (last / 10) * 16 + last % 10) << c.channels;
    }
    ChannelTable back{};
    back.fill(on_2m(77));
    decode_channels(im, 1, back);
    EXPECT_EQ(back, t) << c.channels;
  }
}

TEST(ChannelArea, EntriesWithoutAFrequencyTakeNoSlotAndTheEmptyMarkEnds) {
  WorkingImage im{};
  ChannelTable t{};
  t[0] = on_2m(1);
  t[1] = {2, 14600000, 0, 0, 0, 1};
  t[2] = on_2m(3);
  t[4] = on_2m(5);  // behind the empty mark of entry 3: never stored
  ASSERT_TRUE(encode_channels(t, 1, im).ok());
  EXPECT_EQ(im[823], 0x01);
  EXPECT_EQ(im[833], 0x03);
  EXPECT_TRUE(all_ff(im, 843, 1023));
}

TEST(ChannelArea, FailureNamesTheEntry) {
  WorkingImage im{};
  ChannelTable t{};
  t[0] = {1, 7800000, 7800000, 0, 0, 1};
  t[1] = {2, 0, 0, 0, 0, 1};
  t[2] = {3, 6868750, 6868750, 0, 0, 1};
  auto r = encode_channels(t, 0, im);
  EXPECT_EQ(r.error, StoreError::no_divider);
  EXPECT_EQ(r.entry, 2);
}

TEST(ChannelArea, DecodeStopsOnlyAtAnFFSlot) {
  WorkingImage im{};
  ChannelTable t{};
  t[0] = on_2m(1);
  t[1] = on_2m(2);
  ASSERT_TRUE(encode_channels(t, 1, im).ok());
  im[823] = 0x9A;  // no BCD number, but not the end mark either
  ChannelTable back{};
  decode_channels(im, 1, back);
  EXPECT_EQ(back[0].number, 100);
  EXPECT_EQ(back[1].number, 2);
  EXPECT_EQ(back[2], ChannelEntry{});
}

}  // namespace
}  // namespace vsk
