// Tens of thousands of random keys in the channel entry form, across
// scrolls, F2 and F9; after each visit the table keeps every rule and the
// channel area built from it decodes back to the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "image/channel_area.h"
#include "image/channel_block.h"
#include "image/image_build.h"
#include "kit/kit_feedback.h"
#include "model/channel_ops.h"
#include "screens/channel_form.h"
#include "support/produced_keys.h"

namespace vsk {
namespace {

// Random keys while the budget lasts, then a sequence that leaves from
// anywhere (a refused field, the F9 menu, its warning, the hint window).
class SoakTerminal : public testing::ProducedKeysTerminal {
 public:
  SoakTerminal(unsigned seed, long budget) : rng_(seed), budget_(budget) {}
  long budget() const { return budget_; }
  std::mt19937& rng() { return rng_; }

  void start_visit() { ending_ = 0; }

 private:
  Key produce() override {
    if (budget_ > 0) {
      --budget_;
      // Long visits: ESC is rare, so that the table fills and the window moves.
      if (std::uniform_int_distribution<int>(0, 299)(rng_) == 0) return keys::kEsc;
      return pool_[std::uniform_int_distribution<std::size_t>(0, pool_.size() - 1)(rng_)];
    }
    static const Key leave[] = {keys::kEsc, keys::kSpace, keys::kEnter, keys::kEsc, keys::kSpace, keys::kEsc};
    if (++ending_ > 5000) throw ScriptExhausted();
    return leave[static_cast<std::size_t>(ending_) % std::size(leave)];
  }
  std::mt19937 rng_;
  long budget_;
  long ending_ = 0;
  const std::vector<Key> pool_ = {
      '0', '1', '1', '2', '3', '4', '4', '5', '6', '6', '7', '8', '9', '0', '1', '4', '6', '.', 'x', keys::kSpace,
      keys::kSpace, keys::kTab, keys::kBackspace, keys::kDel, keys::kEnter, keys::kEnter, keys::kEnter, keys::kUp,
      keys::kDown, keys::kDown, keys::kLeft, keys::kRight, keys::kRight, keys::kHome, keys::kEnd, keys::kPgUp,
      keys::kPgDn, keys::kCtrlHome, keys::kCtrlEnd, keys::kCtrlPgUp, keys::kCtrlPgDn, keys::kF1, keys::kF2, keys::kF7,
      keys::kF7, keys::kF7, keys::kF8, keys::kF9, keys::kIns};
};

struct Limits {
  std::int32_t lower, upper;
};

void expect_table_rules(const ChannelTable& t, const std::set<std::int32_t>& before, Limits widest,
                        std::int16_t cold_start) {
  std::set<int> seen;
  bool cleared_seen = false;
  int previous = -1;
  bool cold_found = false;
  for (const ChannelEntry& e : t) {
    if (e.number == kEmptyChannel) {
      EXPECT_EQ(e, ChannelEntry{});
      cleared_seen = true;
      continue;
    }
    EXPECT_FALSE(cleared_seen) << "a used entry after a cleared one";
    EXPECT_GT(e.number, previous) << "unsorted or repeated";
    previous = e.number;
    EXPECT_GE(e.number, 0);
    EXPECT_LE(e.number, 99);
    EXPECT_TRUE(seen.insert(e.number).second);
    if (e.number == cold_start) cold_found = true;
    for (std::int32_t f : {e.tx_frequency, e.rx_frequency}) {
      EXPECT_NE(f, 0);
      EXPECT_NE(grid_divisor(f), 0) << f;
      if (!before.count(f)) {
        EXPECT_GE(f, widest.lower) << f;
        EXPECT_LE(f, widest.upper) << f;
      }
    }
    for (std::int16_t tone : {e.tx_tone, e.rx_tone}) {
      EXPECT_GE(tone, 0);
      EXPECT_LE(tone, 37);
    }
    EXPECT_EQ(e.tx_power, 1);
  }
  EXPECT_TRUE(cold_found) << cold_start;
}

void fill_randomly(ChannelTable& t, const BandEntry& band, std::mt19937& rng) {
  std::vector<std::int16_t> numbers(100);
  for (int i = 0; i < 100; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  std::shuffle(numbers.begin(), numbers.end(), rng);
  const int n = std::uniform_int_distribution<int>(10, kChannelCount)(rng);
  auto frequency = [&] {
    const int steps = (band.upper_limit - band.lower_limit) / 1250;
    return band.lower_limit + 1250 * std::uniform_int_distribution<int>(0, steps)(rng);
  };
  auto tone = [&] { return static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 37)(rng)); };
  std::vector<std::size_t> slots(kChannelCount);
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = i;
  std::shuffle(slots.begin(), slots.end(), rng);
  for (int i = 0; i < n; ++i)
    t[slots[static_cast<std::size_t>(i)]] = {numbers[static_cast<std::size_t>(i)], frequency(), frequency(), tone(),
                                             tone(), 1};
}

TEST(ChannelFormSoak, RandomKeysKeepEveryRule) {
  SoakTerminal term(20261225u, 60000);
  Screen screen{term};
  WorkingData data;
  KitFeedback feedback{screen, kColourPalette[pal::kMessageBox]};
  ShellContext shell{screen, data, feedback};
  shell.folders.installed = {};
  reset_parameters(data, "22.12.26");
  Limits widest{};
  feedback.on_band_limits = [&](std::int32_t lower, std::int32_t upper) {
    band_prompts(shell.prompts, lower, upper);
    widest.lower = std::min(widest.lower, lower);
    widest.upper = std::max(widest.upper, upper);
  };
  int visits = 0, max_used = 0, stored = 0, refused = 0;
  while (term.budget() > 0) {
    // Each visit on a band and a channel spacing of its own; the band's
    // standard limits at the start, as after the band screen.
    const int band = std::uniform_int_distribution<int>(0, kBandCount - 1)(term.rng());
    data.options.band = static_cast<std::int16_t>(band);
    data.options.channel_spacing = static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 2)(term.rng()));
    const auto& standard = kStandardBandTable[static_cast<std::size_t>(band)];
    widest = {standard.lower_limit, standard.upper_limit};
    std::set<std::int32_t> before;
    if (data.bands.current != band + 1) {
      // Another band: the table of the old one would not fit its limits.
      // Half the time a fresh table of 10 to 20 entries, unsorted, with gaps.
      for (auto& e : data.channels) clear_channel(e);
      if (std::uniform_int_distribution<int>(0, 1)(term.rng()) == 1) fill_randomly(data.channels, standard, term.rng());
    } else {
      for (const auto& e : data.channels) before.insert({e.tx_frequency, e.rx_frequency});
    }
    switch_to_band(data.bands, static_cast<std::int16_t>(band + 1), 0, feedback);
    term.start_visit();
    channel_entry_screen(shell);
    ++visits;
    expect_table_rules(data.channels, before, widest, data.options.cold_start_channel);
    // The channel area built from the table decodes back to it. Some grid
    // frequencies have no divider; the conversion refuses those with its
    // message, so they are left out here.
    ChannelTable storable{};
    std::size_t n = 0;
    for (const auto& e : data.channels) {
      std::array<std::uint8_t, 10> block{};
      if (e.number == kEmptyChannel) continue;
      if (encode_channel_block(e, band, block) != StoreError::none) {
        ++refused;
        continue;
      }
      storable[n++] = e;
      ++stored;
    }
    WorkingImage image{};
    ASSERT_TRUE(encode_channels(storable, band, image).ok());
    ChannelTable decoded{};
    decode_channels(image, band, decoded);
    EXPECT_EQ(decoded, storable) << "visit " << visits;
    int used = 0;
    for (const auto& e : data.channels) used += e.number != kEmptyChannel;
    max_used = std::max(max_used, used);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(visits, 10);
  // The table was full at times, and what was stored was checked.
  EXPECT_EQ(max_used, kChannelCount);
  EXPECT_GT(stored, 100 * refused);
  RecordProperty("visits", visits);
  RecordProperty("refused", refused);
}

}  // namespace
}  // namespace vsk
