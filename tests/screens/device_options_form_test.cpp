// The device options form: fields at their places, choices that wrap, the
// rules that protect and clear fields, numeric ranges and codes.
#include "screens/device_options_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "image/device_option_table.h"
#include "image/image_build.h"
#include "kit/fatal.h"
#include "model/cp437.h"
#include "model/feedback.h"
#include "screens/dispatchers.h"
#include "screens/screen_fixture.h"
#include "screens/tone_codes.h"
#include "support/watchdog.h"

namespace vsk {
namespace {

using testing::WatchedTerminal;

// Rows of the form on a 25-row screen: the window's content starts at row 4,
// column 1; its bottom edge (the prompt line) is row 16.
constexpr int kPromptRow = 16;

// Returns from field 1 (where the form starts) to `target`, over the fields
// unprotected with the start values less `also_protected`.
void enter_fields(MemoryTerminal& term, int target, std::initializer_list<int> also_protected = {}) {
  for (int n = 2; n <= target; ++n) {
    const bool prot =
        n == 9 || n == 27 || std::find(also_protected.begin(), also_protected.end(), n) != also_protected.end();
    if (!prot) term.push_key(keys::kEnter);
  }
}

struct DeviceOptionsForm : ::testing::Test {
  testing::InTempFolder folder;
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
  std::vector<std::pair<int, int>> help;

  void SetUp() override {
    shell.folders.installed = {};
    reset_parameters(data, "21.11.26");
    screen.set_help([this](int c, int p) {
      help.emplace_back(c, p);
      return true;
    });
  }
  void enters_to(int target, std::initializer_list<int> also_protected = {}) {
    enter_fields(term, target, also_protected);
  }
  void run() {
    run_device_options_form(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  // The prompt line as it was when the i-th key from the end was read.
  std::string prompt_at(std::size_t from_end = 1) const {
    return term.seen[term.seen.size() - from_end].rows[kPromptRow];
  }
  static bool has(const std::string& row, std::string_view utf8) { return row.find(utf8) != std::string::npos; }
};

TEST_F(DeviceOptionsForm, WindowFramesAndFieldsAtTheirPlaces) {
  term.push_key(keys::kEsc);
  run();
  const auto& rows = term.seen.front().rows;
  EXPECT_TRUE(has(rows[3], "Gerätespezifische Optionen"));
  EXPECT_EQ(WatchedTerminal::column_of(rows[4], "Bereich:"), 6u);
  EXPECT_TRUE(has(rows[4], " 4m (68-88MHz)"));
  EXPECT_EQ(WatchedTerminal::column_of(rows[4], "Status"), 56u);  // "Status" centred in 6 from column 55
  EXPECT_EQ(WatchedTerminal::column_of(rows[8], "┌──────────────────────────────Notruf"), 4u);
  EXPECT_EQ(WatchedTerminal::column_of(rows[9], "Notton: C"), 47u);
  EXPECT_TRUE(has(rows[kPromptRow], "Modus der Anzeige mittels Taste SPACE oder TAB anwählen"));
  EXPECT_TRUE(term.ever_showed("ESC = Stoppen invoer     F4 = Edit Tontabelle  F5 = Ansicht der Tontabelle"));
  EXPECT_EQ(term.seen.front().shape, CursorShape::hidden);  // a choice field
}

TEST_F(DeviceOptionsForm, ChoiceFieldsWrapBothWays) {
  // Anzeige: SPACE past the last text gives the first; TAB before the first the last.
  term.push_keys({keys::kSpace, keys::kSpace, keys::kTab});
  term.push_key(keys::kEsc);
  run();
  EXPECT_EQ(data.options.display_mode, 1);
  EXPECT_TRUE(has(term.seen[1].rows[4], "Kanal"));
  EXPECT_TRUE(has(term.seen[2].rows[4], "Status"));
}

TEST_F(DeviceOptionsForm, AnIndexOutsideTheListShowsAndComesBack) {
  data.options.tone_system = 3;
  data.options.display_mode = 7;
  enters_to(6);
  term.push_keys({keys::kTab, keys::kEsc});
  run();
  EXPECT_TRUE(has(term.seen.front().rows[7], "?3"));
  EXPECT_TRUE(has(term.seen.front().rows[4], "?7"));
  EXPECT_EQ(data.options.tone_system, 2);  // TAB: the highest index
  EXPECT_EQ(data.options.display_mode, 7);  // untouched values stay
}

TEST_F(DeviceOptionsForm, LeavingQuittungsmodusAusClearsAndProtectsTheCode) {
  enters_to(29);
  // Left from Quittungsmodus finds Quittung protected now and stays.
  term.push_keys({keys::kLeft, keys::kEsc});
  run();
  EXPECT_EQ(data.options.ack_code, "-----");
  EXPECT_TRUE(has(prompt_at(), "Auswahl des Quittungsmodus mittels Taste SPACE oder TAB"));
}

TEST_F(DeviceOptionsForm, QuittungsmodusEinBringsBackACode) {
  data.options.ack_code = "-----";  // Quittungsmodus protected at the start
  enters_to(28, {29});
  term.type("54321");  // the last digit leaves: Quittungsmodus is released
  term.push_keys({keys::kSpace, keys::kEsc});
  run();
  EXPECT_EQ(data.options.ack_mode, 1);
  // The working variable still held "-----" when the rule ran.
  EXPECT_EQ(data.options.ack_code, "12345");
}

TEST_F(DeviceOptionsForm, VariableThirdDecoderPositionRefusesPlusMinus500) {
  data.options.decoder_code = "12V45";
  enters_to(29);
  term.push_keys({keys::kSpace, keys::kSpace, keys::kEnter, keys::kTab, keys::kEsc});
  run();
  EXPECT_TRUE(term.ever_showed("Bei Auswahl +/-500 keine variable Auswerterstelle an 3.Stelle!"));
  // One short tone, not the error signal.
  EXPECT_EQ(term.tones(), (std::vector<ToneRecord>{{1500, 1}}));
  EXPECT_EQ(data.options.ack_mode, 1);
}

TEST_F(DeviceOptionsForm, ClearingTheDecoderProtectsWhatDependsOnIt) {
  enters_to(18);
  term.push_keys({keys::kSpace, keys::kEnter, keys::kEsc});
  run();
  const DeviceOptions& o = data.options;
  EXPECT_EQ(o.decoder_code, "-----");
  EXPECT_EQ(o.ack_code, "-----");
  EXPECT_EQ(o.ack_mode, 0);
  EXPECT_EQ(o.emergency_mode, 0);
  EXPECT_EQ(o.atris_mode, 0);
  EXPECT_EQ(o.authorisation, 0);
  EXPECT_EQ(o.squelch_open_time, 0);
  EXPECT_EQ(o.emergency_tone, "-");
  // Return from the decoder passes over 19, 20 and 21 to Groepsoproepnr.
  EXPECT_TRUE(has(prompt_at(), "Eingabe 0 - 9,A - E - Leertaste löscht Toncode"));
  EXPECT_TRUE(has(prompt_at(), "Eingabe 0 - 9,A - E - Leertaste"));
}

TEST_F(DeviceOptionsForm, SingleToneDecoderKeepsSignalAndAuthorisationUsable) {
  data.options.authorisation = 1;
  data.options.emergency_mode = 1;
  enters_to(18);
  term.push_keys({'5', keys::kDel, keys::kDel, keys::kDel, keys::kDel, keys::kEnter, keys::kEsc});
  run();
  const DeviceOptions& o = data.options;
  EXPECT_EQ(o.decoder_code, "5----");
  EXPECT_EQ(o.ack_code, "-----");
  EXPECT_EQ(o.emergency_mode, 0);
  EXPECT_EQ(o.authorisation, 1);
  // Gruppenrufmodus is protected: Return goes on to Aussensignal.
  EXPECT_TRUE(has(prompt_at(), "Keuze door toets SPACE of toets  TAB"));
}

TEST_F(DeviceOptionsForm, SingleToneDecoderMustDifferFromTheClearTone) {
  data.options.clear_tone = "7";
  enters_to(18);
  term.push_keys({'7', keys::kDel, keys::kDel, keys::kDel, keys::kDel, keys::kEnter});
  // The error waits for a key; SPACE clears the code, which then passes.
  term.push_keys({keys::kSpace, keys::kEsc});
  run();
  // The message is wider than the window's bottom edge, which shows 76 characters of it.
  EXPECT_TRUE(term.ever_showed(" Tonnummern des Eintonauswerters, Sammel - Löschrufs müssen verschieden se"));
  EXPECT_EQ(term.tones().size(), 4u);
  EXPECT_EQ(data.options.decoder_code, "-----");
}

TEST_F(DeviceOptionsForm, MitNottonNeedsATone) {
  data.options.emergency_tone = "-";
  enters_to(8);
  term.push_keys({keys::kSpace, keys::kSpace, keys::kEnter});  // mit Notton: Notton becomes A, released
  term.push_keys({keys::kSpace});                           // cleared: the rule reports at once
  term.push_keys({'b', keys::kEsc});                        // the key ends the wait and is typed
  run();
  EXPECT_TRUE(term.ever_showed("Gültige Tonnummer eingeben wenn <mit Notton> gewählt ist!"));
  EXPECT_EQ(data.options.emergency_mode, 2);
  EXPECT_EQ(data.options.emergency_tone, "B");
}

TEST_F(DeviceOptionsForm, NotrufmodusAusProtectsTheToneAgain) {
  data.options.emergency_mode = 2;
  enters_to(8, {});
  term.push_keys({keys::kSpace, keys::kEnter, keys::kEsc});
  // From Notrufmodus "aus" Return passes over Notton to 1.Ton Geber A.
  run();
  EXPECT_EQ(data.options.emergency_mode, 0);
  EXPECT_EQ(data.options.emergency_tone, "-");
  EXPECT_TRUE(has(prompt_at(), "Tondauer zwischen 10 und 2550 eingeben"));
}

// The protection each field has when the form opens, seen before any exit
// routine that changes it has run: Down from Anzeige goes down the
// right-hand fields and lands on Notton with its 4th move, on KG
// wiederholen with its 8th, only when that field is free.
TEST_F(DeviceOptionsForm, ProtectionsHoldFromTheOpening) {
  struct Case {
    const char* what;
    std::int16_t emergency_mode;
    std::string decoder, identifier;
    int downs;
    std::string prompt;
    bool reached;
  };
  const std::string notton = "Eingabe 0 - 9,A - E und H - L", repeat = "Kenngeberwiederholzeit";
  const Case cases[] = {
      {"Notrufmodus aus", 0, "12345", "12345", 4, notton, false},
      {"ohne Notton", 1, "12345", "12345", 4, notton, false},
      {"mit Notton", 2, "12345", "12345", 4, notton, true},
      {"mit Notton without a decoder", 2, "-----", "12345", 4, notton, false},
      {"with an identifier", 2, "12345", "12345", 8, repeat, true},
      {"without an identifier", 2, "12345", "-----", 8, repeat, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_parameters(data, "21.11.26");
    data.options.emergency_mode = c.emergency_mode;
    data.options.emergency_tone = "A";
    data.options.decoder_code = c.decoder;
    data.options.id_code = c.identifier;
    term.seen.clear();
    for (int i = 0; i < c.downs; ++i) term.push_key(keys::kDown);
    term.push_key(keys::kEsc);
    run();
    EXPECT_EQ(has(prompt_at(), c.prompt), c.reached) << prompt_at();
  }
}

TEST_F(DeviceOptionsForm, ClearingTheIdentifierClearsTheRepeatTime) {
  data.options.id_repeat = 30;
  enters_to(16);
  term.push_keys({keys::kSpace, keys::kEnter, keys::kEsc});
  run();
  EXPECT_EQ(data.options.id_code, "-----");
  EXPECT_EQ(data.options.id_repeat, 0);
  EXPECT_TRUE(has(prompt_at(), "Auswertercode eingeben"));  // 17 passed over
}

struct NumericCase {
  const char* name;
  int field;
  std::vector<Key> keys;
  std::int16_t DeviceOptions::*var;
  int expected;
};

class NumericFields : public DeviceOptionsForm, public ::testing::WithParamInterface<NumericCase> {};

TEST_P(NumericFields, RangeRoundingAndStatusLimits) {
  const auto& c = GetParam();
  data.options.status_lower = 20;
  data.options.status_upper = 40;
  data.options.preselect_status = 30;
  enters_to(c.field);
  for (Key k : c.keys) term.push_key(k);
  term.push_keys({keys::kEnter, keys::kEsc});
  run();
  EXPECT_EQ(data.options.*c.var, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericFields,
    ::testing::Values(
        NumericCase{"LeadTimeRoundsDown", 4, {keys::kSpace, '1', '2', '3', '4'}, &DeviceOptions::tx_lead_time, 1230},
        NumericCase{"FiveBecomesZero", 4, {keys::kSpace, '5'}, &DeviceOptions::tx_lead_time, 0},
        NumericCase{"PauseRoundsDown", 15, {keys::kSpace, '7', '9'}, &DeviceOptions::pause_a_b, 70},
        NumericCase{"BackspaceToZero", 3, {keys::kBackspace}, &DeviceOptions::tx_time_limit, 0},
        NumericCase{"DigitsShiftIn", 3, {'1', '2'}, &DeviceOptions::tx_time_limit, 12},
        NumericCase{"UpperBelowLower", 31, {keys::kSpace, '1', '0'}, &DeviceOptions::status_upper, 30},
        NumericCase{"LowerAboveUpper", 30, {keys::kSpace, '5', '0'}, &DeviceOptions::status_lower, 30},
        NumericCase{"PreselectAboveUpper", 32, {keys::kSpace, '9', '0'}, &DeviceOptions::preselect_status, 40},
        NumericCase{"PreselectBelowLower", 32, {keys::kSpace, '5'}, &DeviceOptions::preselect_status, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOptionsForm, IllegalValueKeepsTheCursorAndTheKeyIsTyped) {
  enters_to(3);
  term.push_keys({keys::kSpace, '3', '0', '0', keys::kEnter});
  term.push_keys({keys::kBackspace, keys::kEnter, keys::kEsc});  // Backspace ends the wait and edits: 30
  run();
  EXPECT_TRUE(term.ever_showed("Illegaler Wert!"));
  EXPECT_EQ(term.tones(), (std::vector<ToneRecord>{{2000, 5}, {1500, 5}, {500, 5}, {2000, 5}}));
  EXPECT_EQ(data.options.tx_time_limit, 30);
  EXPECT_GE(term.peeks(), 1);
}

TEST_F(DeviceOptionsForm, HalfEnteredCodeRefusesEscape) {
  enters_to(12);
  term.push_keys({keys::kSpace, '1', '2', keys::kEsc, keys::kSpace, keys::kEsc});
  run();
  EXPECT_TRUE(term.ever_showed("5 Töne eingeben oder Eingabe mit Leertaste loeschen!"));
  EXPECT_EQ(data.options.encoder_a, "-----");
}

TEST_F(DeviceOptionsForm, CodesTakeUpperCaseAndDecodersNoSpecialTones) {
  enters_to(12);
  term.push_keys({keys::kSpace, 'b', 'h', 'v', '1', '2'});  // the last position moves on to Geber B
  term.push_keys({keys::kEsc});
  run();
  EXPECT_EQ(data.options.encoder_a, "BHV12");
}

TEST_F(DeviceOptionsForm, ReturnOnTheLastFieldKeepsTheFormOpen) {
  term.push_key(keys::kCtrlPgDn);  // the leftmost field of the last line: Vorwahlstatus
  term.push_keys({keys::kEnter, keys::kEnter, '7', keys::kEsc});
  run();
  EXPECT_EQ(data.options.preselect_status, 0);  // 7 lies above Obere 0: limited
  EXPECT_TRUE(has(prompt_at(), "Vorwahlstatus zwischen 0 und 99 eingeben"));
  // The bottom of the Status frame is in view.
  EXPECT_TRUE(has(term.seen.back().rows[15], "└──────"));
}

TEST_F(DeviceOptionsForm, BereichAndPlaceholdersAreNeverEntered) {
  term.push_keys({keys::kUp, keys::kLeft, keys::kF1});
  term.push_keys({keys::kEsc});
  run();
  // Still on Anzeige: help for chapter 8, paragraph 2.
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{8, 2}}));
}

TEST_F(DeviceOptionsForm, F5ShowsTheToneTableBesideTheField) {
  std::ofstream(folder.path() / "helpz1.txt", std::ios::binary) << "Tonreihe ZVEI I\r\n 1    1060 Hz\r\n";
  term.push_keys({keys::kF5, keys::kEsc});        // field 1: column 10
  term.push_keys({keys::kEnter, keys::kF5, keys::kEsc, keys::kEsc});  // field 2: column 50
  run();
  std::vector<std::size_t> columns;
  for (const auto& s : term.seen)
    for (const auto& r : s.rows)
      if (auto c = WatchedTerminal::column_of(r, "Tonreihe ZVEI I"); c != std::string::npos) {
        columns.push_back(c);
        break;
      }
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0], 10u);
  EXPECT_EQ(columns[1], 50u);
  EXPECT_TRUE(term.ever_showed("ZVEI I"));
}

TEST_F(DeviceOptionsForm, F5WithoutTheFileSaysSo) {
  term.push_keys({keys::kF5, keys::kSpace, keys::kEsc});
  run();
  EXPECT_TRUE(term.ever_showed("       Tontabelle kann nicht göffnet werden !"));
}

// A named pipe in the tone table's place is no file: told at once, never
// waited on.
TEST_F(DeviceOptionsForm, F5OnAPipeSaysItCannotBeOpened) {
  ASSERT_EQ(::mkfifo((folder.path() / "helpz1.txt").c_str(), 0644), 0);
  term.push_keys({keys::kF5, keys::kSpace, keys::kEsc});
  {
    test::Watchdog guard("F5 on a pipe");
    run();
  }
  EXPECT_TRUE(term.ever_showed("       Tontabelle kann nicht göffnet werden !"));
}

TEST_F(DeviceOptionsForm, F4OpensTheSpecialToneTable) {
  term.push_key(keys::kF4);
  term.push_keys({keys::kEnter});                          // Ton H 1750: silent
  term.push_keys({keys::kEnter, keys::kSpace});             // Ton I 2135 -> 2136, message, key
  term.push_keys({keys::kSpace, '2', '9', '9', keys::kEnter});  // Ton J 299: illegal
  term.push_keys({keys::kSpace, '1', '2', '3', '4', keys::kEnter, 'x'});  // the key ends the wait: 1234
  term.push_keys({keys::kEnter});                                       // Ton K 1000
  term.push_keys({keys::kSpace, '3', '0', '0', '0', keys::kEsc, 'x'});  // Ton L: 2997, not rounded
  term.push_keys({keys::kEsc});
  run();
  EXPECT_EQ(data.special_tones, (SpecialTones{1750, 2136, 1235, 1000, 2997}));
  EXPECT_TRUE(term.ever_showed("Tontabelle   (Sondertöne)"));
  EXPECT_TRUE(term.ever_showed(" Ablegen der Frequenz 2135 Hz ist nicht möglich !"));
  EXPECT_TRUE(term.ever_showed("Illegaler Wert!"));
  EXPECT_EQ(term.times_showing(" Ablegen der Frequenz 1750"), 0);
}

// The whole form in view: a screen of 47 rows gives the window the 34 lines
// of the form, so every field shows at its line without scrolling.
struct WholeDeviceOptionsForm : ::testing::Test {
  testing::InTempFolder folder;
  WatchedTerminal term{47, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};

  // Field numbers as help knows them (paragraph = number + 1).
  struct Place {
    std::string_view key;
    int number, line, col, width;
  };
  static constexpr Place kPlaces[] = {
      {"band", 0, 0, 14, 17},           {"display_mode", 1, 0, 55, 6},      {"squelch_open_time", 2, 1, 22, 3},
      {"tx_time_limit", 3, 1, 62, 3},   {"tx_lead_time", 4, 2, 20, 4},      {"channel_spacing", 5, 2, 60, 8},
      {"tone_system", 6, 3, 15, 11},    {"cold_start_channel", 7, 3, 62, 2}, {"emergency_mode", 8, 5, 18, 11},
      {"first_tone_a", 10, 9, 20, 4},   {"first_tone_b", 11, 9, 61, 4},     {"encoder_a_plus_b", 14, 11, 16, 4},
      {"pause_a_b", 15, 11, 57, 4},     {"id_repeat", 17, 15, 62, 3},       {"group_call_mode", 19, 19, 63, 1},
      {"external_signal", 20, 20, 19, 3}, {"authorisation", 21, 20, 60, 3}, {"atris_mode", 25, 22, 57, 3},
      {"call_signal", 26, 23, 19, 13},  {"ack_mode", 29, 27, 62, 6},        {"status_lower", 30, 31, 26, 2},
      {"status_upper", 31, 31, 66, 2},  {"preselect_status", 32, 32, 20, 2},
  };

  void start(std::int16_t DeviceOptions::*var, int value) {
    reset_parameters(data, "21.11.26");
    data.options.status_lower = data.options.status_upper = data.options.preselect_status = 99;
    data.options.*var = static_cast<std::int16_t>(value);
    term.seen.clear();
  }
  void run() {
    run_device_options_form(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  // The field's text, trimmed, as the screen showed it when key `i` was read.
  std::string shown(std::size_t i, const Place& p) const {
    std::string t = testing::cells(term.seen.at(i).rows[static_cast<std::size_t>(4 + p.line)], 1 + p.col, p.width);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  void type_number(int value) {
    term.push_key(keys::kSpace);
    term.type(std::to_string(value));
  }
};

// Each field sits at its number and edits its device option with the prompt
// of its name, within the range and through the choices of its row of the
// byte table.
TEST_F(WholeDeviceOptionsForm, EveryFieldFollowsItsRowOfTheByteTable) {
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(std::string(p.key));
    const DeviceOptionField& row = device_option(p.key);
    std::int16_t& var = data.options.*row.number;
    const auto choices = choosable_choices(row);
    const std::size_t prompt_line = 4 + 34;
    if (p.key == "band") {
      start(row.number, 3);
      term.push_key(keys::kEsc);
      run();
      EXPECT_EQ(shown(0, p), row.choices[3]);
      continue;
    }
    if (!choices.empty()) {
      // SPACE steps through every choice and back to the first.
      start(row.number, 0);
      enter_fields(term, p.number);
      for (std::size_t k = 0; k < choices.size(); ++k) term.push_key(keys::kSpace);
      term.push_key(keys::kEsc);
      run();
      EXPECT_EQ(var, 0);
      const std::size_t at = term.seen.size() - choices.size() - 1;
      EXPECT_NE(term.seen.at(at).rows[prompt_line].find(cp437_to_utf8(shell.prompts.row(p.key).prompt)),
                std::string::npos);
      for (std::size_t k = 0; k < choices.size(); ++k) {
        std::string want(choices[(k + 1) % choices.size()]);
        want.erase(0, want.find_first_not_of(' '));
        want.erase(want.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown(at + 1 + k, p), want) << "after SPACE " << k + 1;
      }
      continue;
    }
    // A number: its upper limit is taken, one above it refused, and its
    // lower limit taken after one below it was refused.
    ASSERT_GT(row.hi, row.lo);
    const int width = static_cast<int>(std::to_string(row.hi).size());
    start(row.number, row.lo);
    enter_fields(term, p.number);
    type_number(row.hi);
    term.push_keys({keys::kEnter, keys::kEsc});
    run();
    EXPECT_EQ(var, row.hi);
    EXPECT_FALSE(term.ever_showed("Illegaler Wert!"));
    for (int refused : {row.hi + 1, row.lo - 1}) {
      if (refused < 0 || static_cast<int>(std::to_string(refused).size()) > width) continue;
      SCOPED_TRACE(refused);
      start(row.number, row.hi);
      enter_fields(term, p.number);
      type_number(refused);
      term.push_key(keys::kEnter);
      type_number(row.lo);
      term.push_key(keys::kEsc);
      run();
      EXPECT_TRUE(term.ever_showed("Illegaler Wert!"));
      EXPECT_EQ(var, row.lo);
    }
  }
}

TEST(NavigationRoutines, ABadFormIsAFatalStop) {
  for (auto routine : {+[] { sed_GotoLastRow(nullptr); }, +[] { sd_GotoUpperLowerField(nullptr, 1); },
                       +[] { sed_GotoLastFieldCol(nullptr, -1); }}) {
    EXPECT_THROW(routine(), FatalStop);
  }
  try {
    sed_GotoLastRow(nullptr);
  } catch (const FatalStop& e) {
    EXPECT_STREQ(e.what(), "Internal Error: Passed bad sed in routine sed_GotoLastRow");
  }
}

}  // namespace
}  // namespace vsk
