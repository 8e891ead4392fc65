// The pieces of the field kinds that are plain functions: the prompt table,
// the range test, the code checks, the special tone storage.
#include <gtest/gtest.h>

#include "image/tone_digit.h"
#include "model/cp437.h"
#include "screens/base/field_prompts.h"
#include "screens/range_test.h"
#include "screens/special_tones_form.h"
#include "screens/tone_codes.h"
#include "screens/tone_table_view.h"

namespace vsk {
namespace {

TEST(FieldPrompts, EveryRowFormattedOnce) {
  const FieldPromptTable t = build_field_prompts();
  EXPECT_EQ(t.row("number").prompt, " Kanalnummer zwischen 0 und 99 eingeben");
  EXPECT_EQ(t.row("number").range, "(0,99)");
  EXPECT_EQ(t.row("tx_time_limit").prompt, " Sendezeitbegrenzung zwischen 0 und 255  0=kein Senden, 255=ohne Limit");
  EXPECT_EQ(t.row("tx_time_limit").range, "(0,255)");
  EXPECT_EQ(t.row("squelch_open_time").prompt, " Eingabe zwischen 0 und 255  0=offener Betrieb  255=ohne Limit");
  EXPECT_EQ(t.row("status_upper").prompt, " Eingabe der oberen Statusgrenze zwischen 0 und 99");
  EXPECT_EQ(t.row("cold_start_channel").prompt, " Kaltstartkanal zwischen 0 und 99 eingeben");
  EXPECT_EQ(t.row("emergency_tone").prompt, cp437(" Eingabe 0 - 9,A - E und H - L - Leertaste löscht Toncode"));
  EXPECT_EQ(t.row("first_tone_a").range, "(10,2550)");
  EXPECT_EQ(t.row("prom_number").range, "(0,65535)");
  EXPECT_TRUE(t.row("software_version").prompt.empty());
  EXPECT_EQ(t.row("device_count").range, "(0,999)");
  for (const auto& [name, r] : t.rows) {
    SCOPED_TRACE(name);
    EXPECT_LE(r.prompt.size(), kPromptRowWidth);
    EXPECT_LE(r.range.size(), kRangeRowWidth);
  }
}

TEST(FieldPrompts, BandPromptsNameTheLimitsInMegahertz) {
  FieldPromptTable t = build_field_prompts();
  band_prompts(t, 14600000, 16200000);
  EXPECT_EQ(t.row("tx_frequency").prompt, "TX Frequenx zwischen 146.00000 und 162.00000 MHz eingeben");
  EXPECT_EQ(t.row("rx_frequency").prompt, "RX Frequenx zwischen 146.00000 und 162.00000 MHz eingeben");
  EXPECT_EQ(t.row("tx_frequency").range, "(14600000,16200000)");
  band_prompts(t, 6600000, 9001250);
  EXPECT_EQ(t.row("rx_frequency").prompt, "RX Frequenx zwischen 66.00000 und 90.01250 MHz eingeben");
  EXPECT_EQ(t.row("rx_frequency").range, "(6600000,9001250)");
}

TEST(RangeTest, GroupsBoundsAndOpenEnds) {
  struct Case {
    long long value;
    const char* range;
    bool accepted;
  } cases[] = {
      {0, "(0,255)", true},      {255, "(0,255)", true},   {256, "(0,255)", false}, {-1, "(0,255)", false},
      {9, "(10,2550)", false},   {10, "(10,2550)", true},  {5, "(,10)", true},      {-99, "(,10)", true},
      {11, "(,10)", false},      {7, "(5,)", true},        {4, "(5,)", false},      {50, "(0,9)(40,60)", true},
      {20, "(0,9)(40,60)", false}, {-5, "(-10,-1)", true}, {3, "x(1,5)y", true},    {3, "", false},
      {3, "   ", false},         {3, "(1,5", false},       {14600000, "(14600000,16200000)", true},
  };
  for (const auto& c : cases) EXPECT_EQ(range_accepts(c.value, c.range), c.accepted) << c.value << " " << c.range;
}

TEST(ToneCodes, SyntaxChecksAndTheirMessages) {
  const std::string five = cp437(code_texts::kFiveTones), single = cp437(code_texts::kSingleVariable),
                    two = cp437(code_texts::kTwoVariables);
  struct Case {
    CodeKind kind;
    const char* code;
    std::string message;
  } cases[] = {
      {CodeKind::encoder, "1----", ""},      {CodeKind::encoder, "-1---", five},
      {CodeKind::encoder, "12---", five},    {CodeKind::encoder, "V----", single},
      {CodeKind::encoder, "-----", ""},      {CodeKind::encoder, "12345", ""},
      {CodeKind::decoder, "7----", ""},      {CodeKind::decoder, "V----", single},
      {CodeKind::identifier, "1----", five}, {CodeKind::identifier, "V----", five},
      {CodeKind::identifier, "-----", ""},   {CodeKind::encoder, "1VV2V", two},
      {CodeKind::decoder, "1V2V3", ""},      {CodeKind::identifier, "VV123", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(code_check_message(c.kind, c.code), c.message) << c.code;
}

TEST(ToneCodes, Alphabets) {
  for (char c : std::string("0123456789ABCDEV")) {
    EXPECT_TRUE(code_char_allowed(CodeKind::decoder, c)) << c;
    EXPECT_TRUE(code_char_allowed(CodeKind::encoder, c)) << c;
  }
  for (char c : std::string("HIJKL")) {
    EXPECT_FALSE(code_char_allowed(CodeKind::decoder, c)) << c;
    EXPECT_TRUE(code_char_allowed(CodeKind::identifier, c)) << c;
    EXPECT_TRUE(tone_char_allowed(ToneKind::emergency, c)) << c;
    EXPECT_FALSE(tone_char_allowed(ToneKind::clear, c)) << c;
  }
  EXPECT_TRUE(tone_char_allowed(ToneKind::group_call, 'G'));
  EXPECT_FALSE(tone_char_allowed(ToneKind::collective, 'G'));
  EXPECT_FALSE(tone_char_allowed(ToneKind::emergency, 'V'));
  EXPECT_FALSE(code_char_allowed(CodeKind::encoder, 'F'));
  EXPECT_TRUE(is_single_tone_code("5----"));
  EXPECT_FALSE(is_single_tone_code("-----"));
  EXPECT_FALSE(is_single_tone_code("55---"));
}

TEST(SpecialTones, StorageOfTheWorkedValues) {
  struct Case {
    int entered, stored, divider;
  } cases[] = {{300, 300, 8332},   {1000, 1000, 2500}, {1234, 1235, 2024}, {1750, 1750, 1428},
               {2135, 2136, 1170}, {2400, 2403, 1040}, {2999, 2997, 834},  {3000, 2997, 834}};
  for (const auto& c : cases) {
    const StoredTone s = special_tone_storage(c.entered);
    EXPECT_EQ(s.frequency, c.stored) << c.entered;
    EXPECT_EQ(s.divider, c.divider) << c.entered;
  }
}

// The table shows what the EPROM will hold: the divider the conversion
// writes for the entered value, and the tone that divider stands for.
TEST(SpecialTones, StorageAgreesWithTheImageEncodingEverywhere) {
  for (int f = 300; f <= 3000; ++f) {
    const StoredTone s = special_tone_storage(f);
    ASSERT_EQ(special_tone_divider(f), s.divider) << f;
    ASSERT_EQ(special_tone_from_divider(static_cast<std::uint16_t>(s.divider)), s.frequency) << f;
    // The stored value is itself stored unchanged.
    ASSERT_EQ(special_tone_storage(s.frequency).frequency, s.frequency) << f;
  }
}

TEST(ToneTable, FileAndTitleByToneSystem) {
  struct Case {
    int tone_system;
    std::string_view name, title;
  };
  const Case cases[] = {
      {0, "helpz1.txt", "  ZVEI I   "}, {1, "helpz2.txt", "  ZVEI II  "}, {2, "helpc.txt", "   CCIR    "},
      // The extended ZVEI II has the ZVEI II digits; a value no image holds falls back to them.
      {3, "helpz2.txt", "  ZVEI II  "}, {-1, "helpz2.txt", "  ZVEI II  "}, {9, "helpz2.txt", "  ZVEI II  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tone_table_for(c.tone_system).name, c.name) << c.tone_system;
    EXPECT_EQ(tone_table_for(c.tone_system).title, c.title) << c.tone_system;
  }
}

}  // namespace
}  // namespace vsk
