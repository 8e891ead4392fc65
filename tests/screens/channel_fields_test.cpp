// The fields of the channel entry form: channel number, frequencies with
// their checks and steps, the tone choices.
#include "screens/channel_fields.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "model/cp437.h"
#include "screens/channel_form_fixture.h"

namespace vsk {
namespace {

using testing::ChannelFormTest;

// --- the conversions and the step, computed by hand ---

TEST(ChannelFieldText, FrequencyPlacesBothWays) {
  EXPECT_EQ(frequency_text(14600000), "14600000");
  EXPECT_EQ(frequency_text(7800000), " 7800000");
  EXPECT_EQ(frequency_text(0), "--------");
  EXPECT_EQ(frequency_text(100000000), "????????");  // 1000 MHz: nine places
  EXPECT_EQ(frequency_text(-5), "????????");
  EXPECT_EQ(frequency_value("  100000"), 100000);
  EXPECT_EQ(frequency_value("14601250"), 14601250);
  EXPECT_EQ(frequency_value("--------"), std::nullopt);
  EXPECT_EQ(frequency_value("        "), std::nullopt);
  EXPECT_EQ(frequency_value("1 600000"), std::nullopt);
  EXPECT_EQ(channel_number_text(5), " 5");
  EXPECT_EQ(channel_number_text(kEmptyChannel), "--");
  EXPECT_EQ(channel_number_text(164), "??");  // BCD byte FE of a foreign image
}

struct StepCase {
  std::int32_t start, step;
  bool up;
  std::int32_t expected;
};

TEST(ChannelFieldStep, FollowsTheGridAndWrapsAtTheLimits) {
  const std::int32_t lo = 14600000, hi = 16200000;
  const StepCase cases[] = {
      {0, 2500, true, lo},                 // 0 + step lies below the band: the lower limit
      {0, 2500, false, hi},                // 0 - step: the upper limit
      {16198750, 1250, true, hi},          // on the grid: one step, the limit itself allowed
      {hi, 1250, true, lo},                // past the upper limit: the lower limit
      {14601000, 1250, false, 14600000},   // 11680.8 steps: down to 11680
      {14601000, 2500, true, 14602500},    // 5840.4 steps: up to 5841
      {14600000, 2000, false, hi},         // below the lower limit on the way down: the upper limit
      {15500000, 2000, false, 15498000},
      {15500000, 2000, true, 15502000},
      {15500001, 1250, false, 15500000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(step_frequency(c.start, c.step, lo, hi, c.up), c.expected) << c.start << " " << c.step << " " << c.up;
  EXPECT_EQ(spacing_step(0), 1250);
  EXPECT_EQ(spacing_step(1), 2000);
  EXPECT_EQ(spacing_step(2), 2500);
}

TEST(ChannelFieldTones, ThirtyEightTextsOfThirteen) {
  // The form's own tone list, which differs from the converter's printout at 5 and 7.
  const char* tones[] = {"67.0",  "71.9",  "74.4",  "77.0",  "79.9",  "82.5",  "85.5",  "88.5",  "91.5",  "94.8",
                         "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8", "136.5",
                         "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2", "192.8",
                         "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};
  const auto& t = ctcss_choices().texts;
  ASSERT_EQ(t.size(), 38u);
  EXPECT_EQ(t[0], "      -      ");
  for (int k = 1; k <= 37; ++k) {
    char want[32];
    std::snprintf(want, sizeof want, "%2d (%5s Hz)", k, tones[k - 1]);
    EXPECT_EQ(t[static_cast<std::size_t>(k)], want);
  }
}

// --- the channel number field ---

struct NumberCase {
  const char* name;
  std::int16_t before;
  std::vector<Key> keys;
  const char* shown;     // when ESC was read
  std::int16_t stored;   // after the form (the pack clears an empty mark)
};

class ChannelNumberKeys : public ChannelFormTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ChannelNumberKeys, EditTheNumber) {
  const auto& c = GetParam();
  fill(1, c.before);
  for (Key k : c.keys) term.push_key(k);
  run();
  EXPECT_EQ(number_at(last_seen(), 0), c.shown);
  EXPECT_EQ(data.channels[0].number, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelNumberKeys,
    ::testing::Values(
        NumberCase{"DigitsShiftInFromTheRight", kEmptyChannel, {'1', '4', '6'}, "14", 14},
        NumberCase{"ALoneZeroIsReplaced", kEmptyChannel, {'0', '5'}, " 5", 5},
        NumberCase{"ATypedNumberShiftsOn", 4, {'2'}, "42", 42},
        NumberCase{"BackspaceRemovesTheDigitUnderTheCursor", 47, {keys::kBackspace}, " 4", 4},
        NumberCase{"BackspaceOnTheLastDigitLeavesZero", 47, {keys::kBackspace, keys::kBackspace}, " 0", 0},
        NumberCase{"DelAsBackspace", 47, {keys::kDel}, " 4", 4},
        NumberCase{"SpaceMarksTheChannelForDeletion", 47, {keys::kSpace}, "--", kEmptyChannel},
        NumberCase{"BackspaceOnDashesKeepsThem", 47, {keys::kSpace, keys::kBackspace}, "--", kEmptyChannel},
        NumberCase{"ADigitAfterSpace", 47, {keys::kSpace, '8'}, " 8", 8},
        NumberCase{"BothPlacesFilledTakeNoMore", 47, {'1'}, "47", 47},
        NumberCase{"LettersAreIgnored", 47, {'x', '-'}, "47", 47}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelFormTest, ANumberAnotherEntryHoldsIsRefused) {
  fill(2, 5, 10);               // 5 and 15 in the window
  data.channels[15] = {42, 15500000, 15500000, 0, 0, 1};  // and 42 far below it
  keys({keys::kDown, keys::kSpace, '5', keys::kEnter});  // row 1: 15 -> 5
  keys({keys::kSpace, '4', '2', keys::kEnter});         // the key typed after the message starts anew: 42
  keys({keys::kSpace, '2', '5', keys::kDown});         // 25 is free
  keys({keys::kUp, keys::kUp, keys::kSpace, '5', keys::kEnter});  // row 0 takes its own 5 again
  run();
  EXPECT_EQ(term.times_showing("Kanalnummer bereits vergeben!"), 2);
  EXPECT_EQ(numbers(), (std::vector<int>{5, 25, 42}));
  // The error signal before each message.
  const std::vector<ToneRecord> signal = {{2000, 5}, {1500, 5}, {500, 5}, {2000, 5}};
  ASSERT_EQ(term.tones().size(), 8u);
  EXPECT_TRUE(std::equal(signal.begin(), signal.end(), term.tones().begin()));
}

TEST_F(ChannelFormTest, AMessageStaysUntilAKeyThenThePromptReturns) {
  fill(2, 5, 10);
  keys({keys::kDown, keys::kSpace, '5', keys::kEnter, keys::kSpace});
  run();
  // Shown while waiting for the key, which is then the field's own (Space).
  EXPECT_TRUE(term.ever_showed("│ Kanalnummer bereits vergeben!"));
  EXPECT_NE(prompt_seen(last_seen()).find("Kanalnummer zwischen 0 und 99 eingeben"), std::string::npos);
  EXPECT_EQ(number_at(last_seen(), 1), "--");
}

// --- the frequency fields ---

TEST_F(ChannelFormTest, TypingIntoDashesFillsTheIntegerPartThenTheDecimals) {
  keys({keys::kRight, '1', '4', '6', '5'});
  run();
  const auto& s = term.seen;
  ASSERT_GE(s.size(), 6u);
  EXPECT_EQ(tx_at(s[1], 0), "---.-----");
  EXPECT_EQ(tx_at(s[2], 0), "  1.00000");
  EXPECT_EQ(tx_at(s[3], 0), " 14.00000");
  EXPECT_EQ(tx_at(s[4], 0), "146.00000");
  // The cursor had moved to the first decimal place.
  EXPECT_EQ(tx_at(s[5], 0), "146.50000");
}

TEST_F(ChannelFormTest, TheFourMetreBandTakesTwoIntegerPlaces) {
  use_band(0);
  keys({keys::kRight, '7', '8', '5'});
  run();
  EXPECT_EQ(tx_at(term.seen[3], 0), " 78.00000");
  EXPECT_EQ(tx_at(last_seen(), 0), " 78.50000");
}

struct FrequencyCase {
  const char* name;
  std::int32_t before;  // TX of entry 0
  std::vector<Key> keys;
  const char* shown;
};

class FrequencyKeys : public ChannelFormTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(FrequencyKeys, EditTheFrequency) {
  const auto& c = GetParam();
  fill(1, 1, 1, c.before);
  term.push_key(keys::kRight);
  for (Key k : c.keys) term.push_key(k);
  // Space after the look, so that leaving never meets a check.
  term.push_key(keys::kEnter);
  term.push_key(keys::kSpace);
  run();
  // Seen when Return was read (or, after a refusal, while its message showed).
  EXPECT_EQ(tx_at(term.seen[term.seen.size() - 3], 0), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyKeys,
    ::testing::Values(
        FrequencyCase{"IntegerPartFullIgnoresDigits", 14600000, {'.', '.', '7'}, "146.00000"},
        FrequencyCase{"PointFromTheIntegerPartToTheDecimals", 0, {'1', '4', '.', '5'}, " 14.50000"},
        FrequencyCase{"PointFromTheDecimalsToTheUnitsDigit", 0, {'1', '4', '6', '.', '1'}, "146.00000"},
        FrequencyCase{"ADigitIntoDashesAfterThePointGoesToTheUnits", 0, {'.', '7'}, "  7.00000"},
        FrequencyCase{"BackspaceOnTheUnitsDigit", 14601250, {keys::kBackspace}, " 14.01250"},
        FrequencyCase{"BackspaceEmptiesTheIntegerPartToZero", 14601250,
                      {keys::kBackspace, keys::kBackspace, keys::kBackspace, keys::kBackspace}, "  0.01250"},
        FrequencyCase{"BackspaceOnTheFirstDecimalRemovesTheUnitsDigit", 14601250, {'.', keys::kBackspace},
                      " 14.01250"},
        FrequencyCase{"BackspaceInTheDecimalsClosesTheGap", 14601250, {'.', '0', '1', keys::kBackspace},
                      "146.02500"},
        FrequencyCase{"DelInTheDecimalsClosesTheGap", 14601250, {'.', keys::kDel}, "146.12500"},
        FrequencyCase{"DelOnTheUnitsDigit", 14601250, {keys::kDel}, " 14.01250"},
        FrequencyCase{"BackspaceOnDashesKeepsThem", 0, {keys::kBackspace, keys::kDel}, "---.-----"},
        FrequencyCase{"SpaceGivesDashes", 14601250, {keys::kSpace}, "---.-----"},
        FrequencyCase{"DecimalsOverwrite", 14601250, {'.', '9', '9'}, "146.99250"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelFormTest, TheLastDecimalLeavesTheFieldToTheRight) {
  fill(1, 1, 1, 0);
  keys({keys::kRight});
  type("14601250");
  type(" 155");  // into the RX field now, which holds the suggestion
  run();
  EXPECT_EQ(data.channels[0].tx_frequency, 14601250);
  EXPECT_EQ(data.channels[0].rx_frequency, 15500000);
}

struct CheckCase {
  const char* name;
  int band;
  int limits;            // 0 standard, 1 widened, 2 widened and back to standard
  const char* typed;     // then Return
  const char* message;   // "" when accepted
  std::int32_t stored;   // TX after the form when accepted
};

class FrequencyChecks : public ChannelFormTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FrequencyChecks, LimitsAndGrid) {
  const auto& c = GetParam();
  use_band(c.band);
  fill(1, 1, 1, 0);
  keys({keys::kRight});
  if (c.limits >= 1) keys({keys::kF9, keys::kDown, keys::kEnter, keys::kSpace});
  if (c.limits == 2) keys({keys::kF9, keys::kDown, keys::kDown, keys::kEnter});
  type(c.typed);
  keys({keys::kEnter});
  if (*c.message) keys({keys::kSpace});  // after the refusal: the empty field, which always passes
  run();
  const std::string illegal = " Illegaler Wert!", grid = " Frequenz ist außerhalb des erlaubten Rasters!";
  if (*c.message) {
    EXPECT_TRUE(term.ever_showed(c.message)) << c.typed;
    for (const std::string& other : {illegal, grid})
      if (other != c.message) {
        EXPECT_FALSE(term.ever_showed(other));
      }
    EXPECT_EQ(data.channels[0].number, kEmptyChannel);  // no frequency left: packed away
  } else {
    EXPECT_FALSE(term.ever_showed(illegal));
    EXPECT_FALSE(term.ever_showed(grid));
    EXPECT_EQ(data.channels[0].tx_frequency, c.stored);
    EXPECT_EQ(data.channels[0].rx_frequency, c.stored);  // suggested
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyChecks,
    ::testing::Values(
        CheckCase{"HalfAStepOffTheGrid", 1, 0, "146005", " Frequenz ist außerhalb des erlaubten Rasters!", 0},
        CheckCase{"OnTheTwelveAndAHalfGrid", 1, 0, "1460125", "", 14601250},
        CheckCase{"OnTheTenGrid", 1, 0, "14601", "", 14601000},
        CheckCase{"BelowTheStandardLimits", 1, 0, "145", " Illegaler Wert!", 0},
        CheckCase{"TheLimitsThemselves", 1, 0, "162", "", 16200000},
        CheckCase{"BelowAndOffTheGridSaysTheLimitFirst", 1, 0, "145005", " Illegaler Wert!", 0},
        CheckCase{"WidenedLimitsTakeIt", 1, 1, "145", "", 14500000},
        CheckCase{"WidenedSeventyLow", 3, 1, "390", "", 39000000},
        CheckCase{"WidenedSeventyHigh", 3, 1, "454", "", 45400000},
        CheckCase{"WidenedSeventyJustBelow", 3, 1, "3899875", " Illegaler Wert!", 0},
        CheckCase{"StandardAgainRefuses", 3, 2, "390", " Illegaler Wert!", 0},
        CheckCase{"BandFourUpperLimitIs444", 3, 0, "444", "", 44400000},
        CheckCase{"FourMetreWidened", 0, 1, "66", "", 6600000},
        CheckCase{"FourMetreStandard", 0, 0, "66", " Illegaler Wert!", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelFormTest, AnUntouchedFrequencyFromWidenedLimitsIsPassedOver) {
  use_band(3);
  fill(1, 1, 1, 39000000);  // entered earlier under the widened limits
  // Passing over it: Right to TX, Right again runs its exit check, which
  // tests only a changed value.
  keys({keys::kRight, keys::kRight});
  run();
  EXPECT_FALSE(term.ever_showed(" Illegaler Wert!"));
  EXPECT_EQ(data.channels[0].tx_frequency, 39000000);
}

TEST_F(ChannelFormTest, TheTransmitFrequencyIsSuggestedForAnEmptyReceive) {
  fill(1, 1, 1, 0);
  keys({keys::kRight});
  type("146025");
  keys({keys::kEnter});  // RX shows it now
  keys({keys::kLeft, keys::kSpace});
  type("150");
  keys({keys::kEnter});  // RX holds a frequency: left alone
  run();
  EXPECT_EQ(rx_at(term.seen[8], 0), "146.02500");
  EXPECT_EQ(data.channels[0].tx_frequency, 15000000);
  EXPECT_EQ(data.channels[0].rx_frequency, 14602500);
}

TEST_F(ChannelFormTest, AnUnchangedTransmitFrequencySuggestsNothing) {
  fill(1, 1, 1, 14600000);
  data.channels[0].rx_frequency = 0;
  keys({keys::kRight, keys::kEnter});
  run();
  EXPECT_EQ(rx_at(last_seen(), 0), "---.-----");
}

struct StepKeyCase {
  const char* name;
  int band, spacing, row;
  std::int32_t above, current;
  std::vector<Key> keys;
  const char* shown;
};

class FrequencySteps : public ChannelFormTest, public ::testing::WithParamInterface<StepKeyCase> {};

TEST_P(FrequencySteps, F7AndF8) {
  const auto& c = GetParam();
  use_band(c.band);
  data.options.channel_spacing = static_cast<std::int16_t>(c.spacing);
  fill(2, 1, 1, 0);
  data.channels[0].tx_frequency = c.row == 1 ? c.above : c.current;
  if (c.row == 1) data.channels[1].tx_frequency = c.current;
  if (c.row == 1) keys({keys::kDown});
  keys({keys::kRight});
  for (Key k : c.keys) term.push_key(k);
  run();
  EXPECT_EQ(tx_at(last_seen(), c.row), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencySteps,
    ::testing::Values(
        StepKeyCase{"F7OnAnEmptyFirstRowGivesTheLowerLimit", 1, 2, 0, 0, 0, {keys::kF7}, "146.00000"},
        StepKeyCase{"F8OnAnEmptyFirstRowGivesTheUpperLimit", 1, 2, 0, 0, 0, {keys::kF8}, "162.00000"},
        StepKeyCase{"F7ReachesTheUpperLimit", 1, 0, 0, 0, 16198750, {keys::kF7}, "162.00000"},
        StepKeyCase{"F7PastTheUpperLimitWraps", 1, 0, 0, 0, 16198750, {keys::kF7, keys::kF7}, "146.00000"},
        StepKeyCase{"F8RoundsDownToTheStep", 1, 0, 0, 0, 14601000, {keys::kF8}, "146.00000"},
        StepKeyCase{"F7RoundsUpToTheStep", 1, 2, 0, 0, 14601000, {keys::kF7}, "146.02500"},
        StepKeyCase{"F8PastTheLowerLimitWraps", 1, 1, 0, 0, 14600000, {keys::kF8}, "162.00000"},
        StepKeyCase{"TwentyKilohertz", 1, 1, 0, 0, 15500000, {keys::kF8, keys::kF8}, "154.96000"},
        StepKeyCase{"DashesStartFromTheRowAbove", 1, 2, 1, 14602500, 0, {keys::kF7}, "146.05000"},
        StepKeyCase{"DashesUnderDashesStartFromZero", 1, 2, 1, 0, 0, {keys::kF8}, "162.00000"},
        StepKeyCase{"AShownValueIsNotTheRowAbove", 1, 2, 1, 14602500, 15000000, {keys::kF7}, "150.02500"},
        StepKeyCase{"TheHalfTypedTextIsTheStart", 1, 2, 0, 0, 0, {'1', '5', '0', '0', '1', keys::kF7}, "150.02500"},
        StepKeyCase{"FourMetre", 0, 1, 0, 0, 0, {keys::kF8}, " 88.00000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelFormTest, AStepIsCheckedAndStoredLikeTypedInput) {
  fill(1, 1, 1, 0);
  data.options.channel_spacing = 2;
  keys({keys::kRight, keys::kF7, keys::kF7, keys::kEnter});
  run();
  EXPECT_EQ(data.channels[0].tx_frequency, 14602500);
  EXPECT_EQ(data.channels[0].rx_frequency, 14602500);  // suggested from the step too
}

// --- the tone fields ---

TEST_F(ChannelFormTest, ToneFieldsStepThroughTheList) {
  fill(1, 1);
  keys({keys::kRight, keys::kRight, keys::kRight, keys::kSpace, keys::kSpace});  // TSQ Geber: 2
  keys({keys::kRight, keys::kTab});                                              // TSQ Auswerter: 37
  run();
  EXPECT_EQ(cell_text(last_seen(), 0, 41, 13), "2 ( 71.9 Hz) ");
  EXPECT_EQ(cell_text(last_seen(), 0, 57, 13), "37 (250.3 Hz)");
  EXPECT_EQ(data.channels[0].tx_tone, 2);
  EXPECT_EQ(data.channels[0].rx_tone, 37);
  EXPECT_NE(prompt_seen(last_seen()).find("TSQ Auswerter anwählen  - Taste SPACE increment / Taste TAB decrement"),
            std::string::npos);
}

}  // namespace
}  // namespace vsk
