// Channel plans in the CSV layout of the CHIRP radio memory editor, both ways.
#include "formats/chirp_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/channel_plan.h"
#include "image/image_build.h"
#include "model/working_data.h"

namespace vsk {
namespace {

using ::testing::HasSubstr;

// Compares chirp_plan_csv and read_channel_plan with CSV text and channel tables written out by
// hand. set_on supplies a WorkingData with a given band and channel spacing, because these decide
// which frequencies and which Mode fit. A ChannelEntry lists number, TX, RX, encoder tone, decoder
// tone and power: frequencies count 10 Hz steps (14601250 is 146.01250 MHz), tone 0 is none, power
// 1 is High and 0 is Low. A CSV row holds RX as Frequency and gives TX through Duplex and Offset.
// A read takes over the whole plan, or reports refusals by line and column and leaves the table as
// it was.
const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// The header the packaged CHIRP writes, without CrossMode, RxDtcsCode and Power.
const std::string kOlderHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
    "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// Spacing is a choice, not a value in kHz: 0 is 12.5 kHz, 1 is 20 kHz and 2 is 25 kHz, as the
// refusal texts further down show. Band 1 runs from 143 to 165 MHz.
WorkingData set_on(int band, int spacing) {
  WorkingData d;
  reset_parameters(d, "21.11.26");
  // Band and spacing are set after the reset, so that nothing the reset does can undo them.
  d.options.band = static_cast<std::int16_t>(band);
  d.options.channel_spacing = static_cast<std::int16_t>(spacing);
  return d;
}

// Drops the empty slots but keeps table order, so a test can list just the channels it expects,
// wherever the gaps are.
std::vector<ChannelEntry> used(const WorkingData& d) {
  std::vector<ChannelEntry> v;
  for (const auto& e : d.channels)
    if (e.number != kEmptyChannel) v.push_back(e);
  return v;
}

// Asks ok() first because front() on an empty list is undefined. Its text goes into the ASSERT
// messages, so that a plan refused by mistake says which cell was to blame.
std::string first_refusal(const PlanRead& r) {
  return r.ok() ? "" : r.refused.front().where + ": " + r.refused.front().detail;
}

// Every case puts one channel into an otherwise unused table. Spacing 0 has to give NFM, spacings
// 1 and 2 have to give FM.
TEST(ChirpPlan, WritesEachChannelAsChirpHoldsIt) {
  struct Case {
    const char* what;
    int spacing;
    ChannelEntry channel;
    std::string row;
  };
  // Offset is the distance from RX to TX, and Duplex its sign: 146.61250 - 146.01250 gives + and
  // 0.600000, while 150.00000 - 154.60000 gives - and 4.600000. The Tone column follows from the
  // two tone numbers: 1 and 0 give Tone, 5 and 5 give TSQL, 7 and 37 give Cross with Tone->Tone,
  // and 0 and 8 give Cross with ->Tone. A tone column that is not in use still holds 88.5, so only
  // Tone and CrossMode tell the last case from a channel without tones.
  const Case cases[] = {
      {"simplex without tones", 0, {5, 14600000, 14600000, 0, 0, 1},
       "5,,146.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,"},
      {"TX above RX, encoder only", 0, {1, 14661250, 14601250, 1, 0, 1},
       "1,,146.012500,+,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,"},
      {"TX below RX, the same tone both ways, tone 5 by its standard name", 0, {2, 15000000, 15460000, 5, 5, 1},
       "2,,154.600000,-,4.600000,TSQL,88.5,79.7,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,"},
      {"two tones, tone 7 by its standard name, low power", 0, {3, 15000000, 15000000, 7, 37, 0},
       "3,,150.000000,,0.000000,Cross,85.4,250.3,023,NN,023,Tone->Tone,NFM,5.00,,Low,,,,,"},
      {"decoder only, on the tone CHIRP writes for an unused one", 0, {99, 16200000, 16200000, 0, 8, 1},
       "99,,162.000000,,0.000000,Cross,88.5,88.5,023,NN,023,->Tone,NFM,5.00,,High,,,,,"},
      {"a 10 kHz channel on a 20 kHz set", 1, {0, 14601000, 14601000, 0, 0, 1},
       "0,,146.010000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,"},
      {"a 25 kHz set", 2, {4, 14602500, 14602500, 0, 0, 1},
       "4,,146.025000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingData d = set_on(1, c.spacing);
    d.channels[0] = c.channel;
    // Comparing the whole text, not just the row, also shows that the other slots add no rows and
    // that the last row ends in CR LF.
    EXPECT_EQ(chirp_plan_csv(d), kHeader + c.row + "\r\n");
  }
}

// Rows follow the slots, not the channel numbers, so 12 comes before 3. The slots between them,
// one empty and one without an RX frequency, leave neither a row nor a blank line.
TEST(ChirpPlan, WritesUsedChannelsInTableOrderNamedByTheFormat) {
  WorkingData d = set_on(3, 2);
  d.channels[0] = {12, 43002500, 43002500, 0, 0, 1};
  d.channels[1] = {};                        // a gap before the next pack
  d.channels[2] = {7, 43000000, 0, 0, 0, 1};  // no RX: the image leaves it out
  // TX 390.00000 less RX 454.00000 is -64 MHz, which becomes Duplex - and Offset 64.000000.
  d.channels[3] = {3, 39000000, 45400000, 0, 0, 1};
  // What follows the frequency in a simplex row without tones, starting at the empty Duplex.
  // Channel 3 has an offset and therefore needs its row written out.
  const std::string rest = ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
  EXPECT_EQ(chirp_plan_csv(d, "K{number}"), kHeader + "12,K12,430.025000" + rest +
                                                "3,K3,454.000000,-,64.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,"
                                                "5.00,,High,,,,,\r\n");
  // Both {number} marks are replaced, and the comma in the resulting name forces quotes around the
  // field; without them every later column would move by one.
  EXPECT_EQ(chirp_plan_csv(d, "Wagen {number}, {number}"),
            kHeader + "12,\"Wagen 12, 12\",430.025000" + rest +
                "3,\"Wagen 3, 3\",454.000000,-,64.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n");
}

// An empty format is valid, and {number} may stand any number of times. A brace is accepted only
// as part of {number}, so a misspelt mark is reported instead of ending up in every channel name.
TEST(ChirpPlan, NameFormatsHoldTextAndTheNumberOnly) {
  for (const char* good : {"", "K{number}", "{number}{number}", "Wagen {number} Nord"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(check_name_format(good).ok());
  }
  // Each pair holds a format and the start of the reason expected: a brace that belongs to no
  // {number}, on either side, or a control character such as the tab.
  const std::pair<const char*, const char*> bad[] = {
      {"K{nummer}", "a brace"}, {"K{", "a brace"}, {"K}", "a brace"}, {"{number", "a brace"}, {"a\tb", "a control"}};
  for (const auto& [format, why] : bad) {
    SCOPED_TRACE(format);
    const Outcome o = check_name_format(format);
    EXPECT_EQ(o.reason, Reason::bad_value);
    EXPECT_EQ(o.where, "--name-format");
    EXPECT_THAT(o.detail, HasSubstr(why));
  }
}

// Each plan goes into a table without used channels, so what used() returns afterwards comes from
// the plan alone. Columns are found by name, which is why their order may change and columns may
// be absent.
TEST(ChirpPlan, ReadsChirpsLayoutsByColumnName) {
  struct Case {
    const char* what;
    int spacing;
    std::string csv;
    std::vector<ChannelEntry> channels;
  };
  // An empty Duplex makes the channel simplex even where Offset says 0.600000. With + the TX is
  // 145.600000 + 0.600000 = 146.200000, with - it is 146.500000 - 1.500000 = 145.000000, and with
  // split the Offset cell is the TX frequency itself. Tone uses rToneFreq for the encoder, TSQL
  // uses cToneFreq both ways, and Cross takes the encoder from the first and the decoder from the
  // second; without a CrossMode it counts as Tone->Tone. Where cToneFreq is the only tone column,
  // Tone reads it too. Tone 5 is found from 79.7, 79.75 and 79.9.
  const Case cases[] = {
      {"the older layout as the packaged CHIRP writes it: an unused Offset, split, Cross without CrossMode", 0,
       kOlderHeader + "0,Dach,146.010000,,0.600000,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n"
                      "1,R1,145.600000,+,0.600000,Tone,67.0,88.5,023,NN,NFM,12.50,S,Relais,,,,\r\n"
                      "2,,146.500000,-,1.500000,TSQL,88.5,79.7,023,NN,NFM,5.00,,,,,,\r\n"
                      "3,,147.000000,split,150.012500,Cross,85.4,250.3,023,NN,NFM,5.00,,,,,,\r\n",
       {{0, 14601000, 14601000, 0, 0, 1},
        {1, 14620000, 14560000, 1, 0, 1},
        {2, 14500000, 14650000, 5, 5, 1},
        {3, 15001250, 14700000, 7, 37, 1}}},
      {"the layout with CrossMode and Power", 0,
       kHeader + "5,,150.000000,,0.000000,Cross,88.5,88.5,023,NN,023,->Tone,NFM,5.00,,Low,,,,,\r\n"
                 "6,,150.000000,,0.000000,Cross,67.0,88.5,023,NN,023,Tone->,NFM,5.00,,high,,,,,\r\n"
                 "7,,150.000000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,\r\n",
       {{5, 15000000, 15000000, 0, 8, 0}, {6, 15000000, 15000000, 1, 0, 1}, {7, 15000000, 15000000, 1, 2, 1}}},
      {"another order, some columns only, a column of the user's, one tone column for both", 0,
       "Frequency,Notes,Location,Tone,cToneFreq\r\n"
       "146.025,\"Nord, Dach\",9,TSQL,79.9\r\n"
       "146.0375,,10,Tone,85.5\r\n"
       "146.05,,11,,\r\n",
       {{9, 14602500, 14602500, 5, 5, 1}, {10, 14603750, 14603750, 7, 0, 1}, {11, 14605000, 14605000, 0, 0, 1}}},
      {"tones within 0.1 Hz, upper and lower case, blank rows", 0,
       "Location,Frequency,Tone,rToneFreq,cToneFreq,Mode\r\n"
       "1,146.0,tone,67.1,,nfm\r\n"
       ",,,,,\r\n"
       "2,146.0125,Cross,79.75,250.2,NFM\r\n"
       "3,146.025,TSQL,,85.45,\r\n",
       {{1, 14600000, 14600000, 1, 0, 1}, {2, 14601250, 14601250, 5, 37, 1}, {3, 14602500, 14602500, 7, 7, 1}}},
      {"FM on a 25 kHz set", 2, "Location,Frequency,Mode\r\n4,146.025000,FM\r\n", {{4, 14602500, 14602500, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingData d = set_on(1, c.spacing);
    const PlanRead r = read_channel_plan(c.csv, d);
    // ASSERT rather than EXPECT: after a refusal the table is unchanged, and comparing it would
    // only add a misleading second failure.
    ASSERT_TRUE(r.ok()) << first_refusal(r);
    EXPECT_EQ(used(d), c.channels);
  }
}

// Old power is looked up by channel number. Channel 3 was on low power and stays there although
// its frequency changes; channel 4 is new to the table and gets High.
TEST(ChirpPlan, WithoutPowerAChannelKeepsItsPower) {
  WorkingData d = set_on(1, 0);
  d.channels[0] = {3, 14700000, 14700000, 0, 0, 0};
  ASSERT_TRUE(read_channel_plan(kOlderHeader + "3,,146.000000,,0.600000,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n"
                                               "4,,146.000000,,0.600000,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n",
                                d)
                  .ok());
  EXPECT_EQ(used(d), (std::vector<ChannelEntry>{{3, 14600000, 14600000, 0, 0, 0}, {4, 14600000, 14600000, 0, 0, 1}}));
}

TEST(ChirpPlan, RefusesARowByLineAndColumnAndChangesNothing) {
  const std::string header = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,CrossMode,Mode,Power\r\n";
  // A row of that header: number, RX MHz, Duplex, Offset, Tone, rToneFreq, cToneFreq, CrossMode, Mode, Power.
  const auto row = [](std::string n, std::string rx, std::string duplex, std::string offset, std::string tone,
                      std::string r, std::string c, std::string cross, std::string mode, std::string power) {
    // The ten arguments match the ten columns of header one to one. No cell may contain a comma,
    // as nothing is quoted here.
    return n + "," + rx + "," + duplex + "," + offset + "," + tone + "," + r + "," + c + "," + cross + "," + mode +
           "," + power + "\r\n";
  };
  const std::string plain = row("1", "146.000000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone", "NFM", "High");
  std::string many = header;
  for (int n = 0; n < 21; ++n) many += std::to_string(n) + ",146.000000,,,,,,,,\r\n";
  struct Case {
    const char* what;
    int band, spacing;
    std::string csv;
    std::string where;
    std::string why;
  };
  // The blame goes to the cell that breaks the rule. 164.000000 MHz is a valid RX, but adding
  // 1.500000 gives 165.50000, above the 165 MHz limit, so Offset is named and not Frequency. The
  // split to 146.005000 fails the grid because 146005 kHz is a multiple of neither 12.5 nor 10.
  // For tones the limit is 0.1 Hz: 67.11 is 0.11 from 67.0 and is refused. If the column needed is
  // absent altogether, the cell that asked for it is named, such as Duplex + without an Offset
  // column. The doubled header shows that column names ignore case.
  const Case cases[] = {
      {"receive only", 1, 0, header + row("1", "146.0", "off", "0.0", "", "", "", "", "", ""),
       "line 2, column 3 (Duplex)", "Duplex off is receive only"},
      {"no duplex", 1, 0, header + row("1", "146.0", "x", "0.0", "", "", "", "", "", ""), "line 2, column 3 (Duplex)",
       "\"x\" is no Duplex"},
      {"DTCS", 1, 0, header + row("1", "146.0", "", "", "DTCS", "", "", "", "", ""), "line 2, column 5 (Tone)",
       "Tone DTCS: the radio has CTCSS tones only, no DTCS"},
      {"reverse DTCS", 1, 0, header + row("1", "146.0", "", "", "DTCS-R", "", "", "", "", ""),
       "line 2, column 5 (Tone)", "no DTCS"},
      {"reverse tone squelch", 1, 0, header + row("1", "146.0", "", "", "TSQL-R", "", "", "", "", ""),
       "line 2, column 5 (Tone)", "no reverse tone squelch"},
      {"a tone of CHIRP's that the radio lacks", 1, 0, header + row("1", "146.0", "", "", "Tone", "69.3", "", "", "", ""),
       "line 2, column 6 (rToneFreq)", "\"69.3\" Hz is none of the radio's 37 CTCSS tones"},
      {"a tone just over 0.1 Hz away", 1, 0, header + row("1", "146.0", "", "", "Tone", "67.11", "", "", "", ""),
       "line 2, column 6 (rToneFreq)", "\"67.11\" Hz is none"},
      {"a tone between the standard and the editor's tone 5", 1, 0,
       header + row("1", "146.0", "", "", "Cross", "67.0", "79.55", "", "", ""), "line 2, column 7 (cToneFreq)",
       "\"79.55\" Hz is none"},
      {"no tone where TSQL needs one", 1, 0, header + row("1", "146.0", "", "", "TSQL", "88.5", "", "", "", ""),
       "line 2, column 7 (cToneFreq)", "no tone"},
      {"DTCS in CrossMode", 1, 0, header + row("1", "146.0", "", "", "Cross", "88.5", "88.5", "DTCS->Tone", "", ""),
       "line 2, column 8 (CrossMode)", "CrossMode DTCS->Tone: the radio has CTCSS tones only, no DTCS"},
      {"no CrossMode", 1, 0, header + row("1", "146.0", "", "", "Cross", "88.5", "88.5", "Tone", "", ""),
       "line 2, column 8 (CrossMode)", "\"Tone\" is no CrossMode"},
      {"no tone mode", 1, 0, header + row("1", "146.0", "", "", "CTCSS", "88.5", "88.5", "", "", ""),
       "line 2, column 5 (Tone)", "\"CTCSS\" is no tone mode"},
      {"AM", 1, 0, header + row("1", "146.0", "", "", "", "", "", "", "AM", ""), "line 2, column 9 (Mode)",
       "Mode AM: the radio works FM only"},
      {"digital voice", 1, 0, header + row("1", "146.0", "", "", "", "", "", "", "DV", ""), "line 2, column 9 (Mode)",
       "Mode DV: the radio works FM only"},
      {"FM on a 12.5 kHz set", 1, 0, header + row("1", "146.0", "", "", "", "", "", "", "FM", ""),
       "line 2, column 9 (Mode)", "Mode FM does not fit the set's channel spacing 12.5 kHz"},
      {"NFM on a 25 kHz set", 1, 2, header + row("1", "146.0", "", "", "", "", "", "", "NFM", ""),
       "line 2, column 9 (Mode)", "Mode NFM does not fit the set's channel spacing 25 kHz"},
      {"NFM on a 20 kHz set", 1, 1, header + row("1", "146.0", "", "", "", "", "", "", "NFM", ""),
       "line 2, column 9 (Mode)", "channel spacing 20 kHz"},
      {"a power in watts", 1, 0, header + row("1", "146.0", "", "", "", "", "", "", "", "5.0W"),
       "line 2, column 10 (Power)", "\"5.0W\" is no Power of the radio (High or Low)"},
      {"a Location beyond 99", 1, 0, header + row("100", "146.0", "", "", "", "", "", "", "", ""),
       "line 2, column 1 (Location)", "channel number 100 lies outside 0..99"},
      {"no Location", 1, 0, header + row("", "146.0", "", "", "", "", "", "", "", ""), "line 2, column 1 (Location)",
       "no channel number"},
      {"a Location twice", 1, 0, header + plain + plain, "line 3, column 1 (Location)", "channel 1 is in the plan twice"},
      {"RX outside the band", 1, 0, header + row("1", "170.000000", "", "", "", "", "", "", "", ""),
       "line 2, column 2 (Frequency)", "170.00000 MHz lies outside the band limits 143.00000..165.00000 MHz"},
      {"RX finer than 10 Hz", 1, 0, header + row("1", "146.012345", "", "", "", "", "", "", "", ""),
       "line 2, column 2 (Frequency)", "\"146.012345\" is no frequency in MHz such as 146.012500"},
      {"TX by the offset outside the band", 1, 0, header + row("1", "164.000000", "+", "1.500000", "", "", "", "", "", ""),
       "line 2, column 4 (Offset)", "TX 165.50000 MHz lies outside the band limits"},
      {"TX by a split off the grid", 1, 0, header + row("1", "146.000000", "split", "146.005000", "", "", "", "", "", ""),
       "line 2, column 4 (Offset)", "TX 146.00500 MHz is not on the 12.5 kHz or 10 kHz grid"},
      {"no offset", 1, 0, header + row("1", "146.0", "-", "", "", "", "", "", "", ""), "line 2, column 4 (Offset)",
       "no offset"},
      {"a duplex without an Offset column", 1, 0, "Location,Frequency,Duplex\r\n1,146.0,+\r\n",
       "line 2, column 3 (Duplex)", "Duplex + without an Offset column"},
      {"a tone mode without tone columns", 1, 0, "Location,Frequency,Tone\r\n1,146.0,Tone\r\n", "line 2, column 3 (Tone)",
       "Tone Tone without a rToneFreq or cToneFreq column"},
      {"a receive frequency no divider stores", 0, 0, header + row("1", "68.687500", "", "", "", "", "", "", "", ""),
       "line 2, column 2 (Frequency)", "68.68750 MHz cannot be stored"},
      {"21 channels", 1, 0, many, "line 22", "more than 20 channels"},
      {"a column twice", 1, 0, "Location,Frequency,frequency\r\n1,146.0,146.0\r\n", "line 1, column 3",
       "a second column Frequency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingData d = set_on(c.band, c.spacing);
    // Channel 33 is in none of the plans, so a read that cleared or partly filled the table before
    // refusing would show in the comparison below.
    d.channels[0] = {33, 14700000, 14700000, 0, 0, 1};
    const ChannelTable before = d.channels;
    const PlanRead r = read_channel_plan(c.csv, d);
    // Has to stop the test if the read succeeds, because front() below needs at least one refusal.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refused.front().reason, Reason::bad_value);
    EXPECT_EQ(r.refused.front().where, c.where);
    // Only part of the detail is compared, so its wording can grow without breaking the case;
    // where has to match exactly.
    EXPECT_THAT(r.refused.front().detail, HasSubstr(c.why));
    EXPECT_EQ(d.channels, before);
  }
}

TEST(ChirpPlan, NamesEveryRefusedCellOfEveryRow) {
  WorkingData d = set_on(1, 0);
  const PlanRead r = read_channel_plan(
      "Location,Frequency,Duplex,Offset,Tone,rToneFreq,Mode\n"
      "1,146.0,,,,,NFM\n"
      "2,146.0,off,,Tone,69.3,AM\n"
      "3,146.0,+,1.0,DTCS,,\n",
      d);
  std::vector<std::string> where;
  for (const Outcome& o : r.refused) where.push_back(o.where);
  EXPECT_EQ(where, (std::vector<std::string>{"line 3, column 3 (Duplex)", "line 3, column 6 (rToneFreq)",
                                             "line 3, column 7 (Mode)", "line 4, column 5 (Tone)"}));
}

// The notice comes with a successful read, names the columns in file order and is empty if there
// is nothing to say. DtcsCode, DtcsPolarity, RxDtcsCode and the four call and voice columns are
// passed over without a word.
TEST(ChirpPlan, NamesTheColumnsItDoesNotReadInOneNotice) {
  struct Case {
    std::string csv;
    std::string notice;
  };
  // The wording changes with the count: one column "is not read", several "are not read" with
  // "and" before the last. The last two plans use the header with number, TX MHz and RX MHz, which
  // the same function accepts, with an empty RX.
  const Case cases[] = {
      {kOlderHeader + "0,Dach,146.010000,,0.600000,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n",
       "the columns Name, TStep, Skip and Comment are not read"},
      {"Location,Frequency,Notes,Skip\r\n1,146.0,a,S\r\n", "the columns Notes and Skip are not read"},
      {"Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,"
       "Power,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n1,146.0,,,,,,023,NN,023,Tone->Tone,NFM,High,,,,\r\n",
       ""},
      {"number,TX MHz,RX MHz,note\r\n1,146.0,,Dach\r\n", "the column note is not read"},
      {"number,TX MHz,RX MHz,TSQ encoder,TSQ decoder\r\n1,146.0,,,\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    WorkingData d = set_on(1, 0);
    const PlanRead r = read_channel_plan(c.csv, d);
    ASSERT_TRUE(r.ok()) << first_refusal(r);
    EXPECT_EQ(r.notice, c.notice);
  }
}

}  // namespace
}  // namespace vsk
