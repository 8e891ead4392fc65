// Channel plans: the channel table as CSV and back, checked as the channel
// entry form checks it.
#include "formats/channel_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/chirp_plan.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/band_table.h"
#include "model/working_data.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

using ::testing::HasSubstr;

WorkingData set_on_band(int band) {
  WorkingData d;
  reset_parameters(d, "21.11.26");
  d.options.band = static_cast<std::int16_t>(band);
  return d;
}

std::vector<ChannelEntry> used(const WorkingData& d) {
  std::vector<ChannelEntry> v;
  for (const auto& e : d.channels)
    if (e.number != kEmptyChannel) v.push_back(e);
  return v;
}

TEST(ChannelPlan, ReadsSemicolonsDecimalCommasQuotesAndTheFormsLabels) {
  struct Case {
    const char* what;
    std::string csv;
    std::vector<ChannelEntry> channels;
  };
  const Case cases[] = {
      {"a Dutch or German spreadsheet",
       "number;TX MHz;RX MHz;TSQ encoder;TSQ decoder\r\n"
       "1;146,0125;146,6125;67,0;-\r\n"
       "2;\"146,025\";;-;250,3\r\n",
       {{1, 14601250, 14661250, 1, 0, 1}, {2, 14602500, 14602500, 0, 37, 1}}},
      {"commas with quoted decimal commas, other order, labels of the form, a column of notes",
       "Kanal,Notes,RX-Frequenz,TX-Frequenz,TSQ-Geber\n"
       "5,\"Dach, Nord\",\"155,00000\",155,79.9\n"
       "7,,162.00000,161.98750,85.4\n",
       {{5, 15500000, 15500000, 5, 0, 1}, {7, 16198750, 16200000, 7, 0, 1}}},
      {"blank rows and cells padded with blanks, a line break in a note",
       "number,TX MHz,RX MHz,TSQ encoder,TSQ decoder,note\r\n"
       ",,,,,\r\n"
       " 09 , 146.10000 ,146.1,  ,71.9,\"two\r\nlines\"\r\n"
       ",,,,\r\n",
       {{9, 14610000, 14610000, 0, 2, 1}}},
      {"blank rows above the header of a semicolon plan",
       "\r\n;;;;\r\nnumber;TX MHz;RX MHz;TSQ encoder;TSQ decoder\r\n1;146,5;146,5;-;-\r\n",
       {{1, 14650000, 14650000, 0, 0, 1}}},
      {"frequencies with six decimals from a spreadsheet's number format",
       "number,TX MHz,RX MHz\r\n0,146.012500,146.000000\r\n", {{0, 14601250, 14600000, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingData d = set_on_band(1);
    const PlanRead r = read_channel_plan(c.csv, d);
    ASSERT_TRUE(r.ok()) << r.refused.front().where << ": " << r.refused.front().detail;
    EXPECT_EQ(used(d), c.channels);
  }
}

TEST(ChannelPlan, RefusesARowByLineAndColumnAndChangesNothing) {
  const std::string header = "number;TX MHz;RX MHz;TSQ encoder;TSQ decoder\r\n";
  std::string many = header;
  for (int n = 0; n < 21; ++n) many += std::to_string(n) + ";146,0;;;\r\n";
  struct Case {
    const char* what;
    int band;
    std::string csv;
    std::string where;
    std::string why;
  };
  const Case cases[] = {
      {"below the widened band limits", 1, header + "1;142,99000;;;\r\n", "line 2, column 2 (TX MHz)",
       "outside the band limits 143.00000..165.00000 MHz"},
      {"off the grid", 1, header + "1;146,0;146,00500;;\r\n", "line 2, column 3 (RX MHz)",
       "146.00500 MHz is not on the 12.5 kHz or 10 kHz grid"},
      {"a number twice", 1, header + "4;146,0;;;\r\n4;147,0;;;\r\n", "line 3, column 1 (number)",
       "channel 4 is in the plan twice"},
      {"a number beyond 99", 1, header + "100;146,0;;;\r\n", "line 2, column 1 (number)", "outside 0..99"},
      {"no number", 1, header + ";146,0;;;\r\n", "line 2, column 1 (number)", "no channel number"},
      {"a negative number", 1, header + "-1;146,0;;;\r\n", "line 2, column 1 (number)", "is no channel number"},
      {"no TX frequency", 1, header + "1;;146,0;;\r\n", "line 2, column 2 (TX MHz)", "no frequency"},
      {"a frequency in Hz", 1, header + "1;146012500;;;\r\n", "line 2, column 2 (TX MHz)",
       "is no frequency in MHz"},
      {"a frequency in kHz", 1, header + "1;146012;;;\r\n", "line 2, column 2 (TX MHz)",
       "outside the band limits"},
      {"text for a frequency", 1, header + "1;146 MHz;;;\r\n", "line 2, column 2 (TX MHz)",
       "is no frequency in MHz"},
      {"no CTCSS tone", 1, header + "1;146,0;;67,5;\r\n", "line 2, column 4 (TSQ encoder)", "no CTCSS tone"},
      {"a receive frequency no divider stores", 0, header + "1;68,6875;;;\r\n", "line 2, column 3 (RX MHz)",
       "68.68750 MHz cannot be stored"},
      {"21 channels", 1, many, "line 22", "more than 20 channels"},
      {"no RX column", 1, "number;TX MHz\r\n1;146,0\r\n", "line 1", "the header has no column RX MHz"},
      {"a column twice", 1, "number;TX MHz;RX MHz;TX-Frequenz\r\n", "line 1, column 4", "a second column TX MHz"},
      {"a row's line after a note of two lines", 1,
       "number,TX MHz,RX MHz,note\r\n1,146.0,,\"a\r\nb\"\r\n2,146.00500,,\r\n", "line 4, column 2 (TX MHz)",
       "not on the 12.5 kHz"},
      {"broken quoting", 1, header + "1;\"146,0\"x;;;\r\n", "line 2, column 2", "text after the closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingData d = set_on_band(c.band);
    d.channels[0] = {33, 14700000, 14700000, 0, 0, 1};
    const ChannelTable before = d.channels;
    const PlanRead r = read_channel_plan(c.csv, d);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refused.front().reason, Reason::bad_value);
    EXPECT_EQ(r.refused.front().where, c.where);
    EXPECT_THAT(r.refused.front().detail, HasSubstr(c.why));
    EXPECT_EQ(d.channels, before);
  }
}

TEST(ChannelPlan, NamesEveryRefusedRow) {
  WorkingData d = set_on_band(1);
  const PlanRead r =
      read_channel_plan("number,TX MHz,RX MHz\n1,146.0,\n2,100.0,\n3,146.0,\n4,146.0,1\n1,147.0,\n", d);
  ASSERT_EQ(r.refused.size(), 3u);
  EXPECT_EQ(r.refused[0].where, "line 3, column 2 (TX MHz)");
  EXPECT_EQ(r.refused[1].where, "line 5, column 3 (RX MHz)");
  EXPECT_EQ(r.refused[2].where, "line 6, column 1 (number)");
}

TEST(ChannelPlan, KeepsTheTransmitPowerOfAChannelItReplaces) {
  WorkingData d = set_on_band(1);
  d.channels[0] = {3, 14700000, 14700000, 0, 0, 0};
  ASSERT_TRUE(read_channel_plan("number,TX MHz,RX MHz\n8,150.0,\n3,146.0,\n", d).ok());
  EXPECT_EQ(used(d), (std::vector<ChannelEntry>{{8, 15000000, 15000000, 0, 0, 1}, {3, 14600000, 14600000, 0, 0, 0}}));
}

TEST(ChannelPlan, WritesTheHeaderAndOneRowPerChannelInTableOrder) {
  WorkingData d = set_on_band(3);
  d.channels[0] = {12, 43002500, 42001000, 7, 37, 1};
  d.channels[1] = {3, 39000000, 45400000, 0, 1, 0};
  EXPECT_EQ(channel_plan_csv(d),
            "number,TX MHz,RX MHz,TSQ encoder,TSQ decoder\r\n"
            "12,430.02500,420.01000,85.5,250.3\r\n"
            "3,390.00000,454.00000,-,67.0\r\n");
  EXPECT_EQ(channel_plan_csv(d, kSemicolonStyle),
            "number;TX MHz;RX MHz;TSQ encoder;TSQ decoder\r\n"
            "12;430,02500;420,01000;85,5;250,3\r\n"
            "3;390,00000;454,00000;-;67,0\r\n");
}

// Export, then import into a set whose table was emptied: the same set. The
// plan layout has no power, so channels of power 0 stay for it to keep.
void expect_round_trip(const WorkingData& original) {
  for (const ChannelPlanStyle style : {ChannelPlanStyle{}, kSemicolonStyle}) {
    SCOPED_TRACE(style.separator);
    WorkingData again = original;
    for (auto& e : again.channels)
      if (e.tx_power == 1) e = ChannelEntry{};
    const PlanRead r = read_channel_plan(channel_plan_csv(original, style), again);
    ASSERT_TRUE(r.ok()) << r.refused.front().where << ": " << r.refused.front().detail;
    EXPECT_EQ(again.channels, original.channels);
  }
  SCOPED_TRACE("CHIRP");
  WorkingData again = original;
  again.channels = ChannelTable{};
  const PlanRead r = read_channel_plan(chirp_plan_csv(original, "K{number}"), again);
  ASSERT_TRUE(r.ok()) << r.refused.front().where << ": " << r.refused.front().detail;
  EXPECT_EQ(again.channels, original.channels);
}

TEST(ChannelPlan, ExportThenImportGivesTheSameSet) {
  WorkingData full = set_on_band(3);
  for (int i = 0; i < kChannelCount; ++i) {
    const std::int32_t f = 39000000 + i * 318750;  // 390 to 450.5625 MHz, on the 12.5 kHz grid
    // Every way of tones: decoder only (i = 0), encoder only, the same both
    // ways, two tones.
    const int rx_tone = i % 4 == 1 ? 0 : i % 4 == 2 ? i : 37 - i;
    full.channels[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(99 - 5 * i), f, 45400000 - i * 1000,
                                                   static_cast<std::int16_t>(i), static_cast<std::int16_t>(rx_tone),
                                                   static_cast<std::int16_t>(i % 3 == 0 ? 0 : 1)};
  }
  for (int spacing : {0, 1, 2}) {
    SCOPED_TRACE(spacing);
    full.options.channel_spacing = static_cast<std::int16_t>(spacing);
    expect_round_trip(full);
  }

  for (std::string_view name : kBandDataFiles) {
    SCOPED_TRACE(name);
    WorkingData band;
    reset_parameters(band, "21.11.26");
    ASSERT_TRUE(load_parameter_set(test::source_data() / name, band, "21.11.26").ok());
    ASSERT_FALSE(used(band).empty());
    expect_round_trip(band);
  }
}

}  // namespace
}  // namespace vsk
