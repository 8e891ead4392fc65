// The identification and administrative screens: fields at their places,
// the PROM number's range, dates by their calendar, texts and choices.
#include "screens/admin_screens.h"

#include <gtest/gtest.h>

#include "image/image_build.h"
#include "kit/memory_terminal.h"
#include "model/feedback.h"
#include "screens/date_field.h"
#include "screens/screen_fixture.h"

namespace vsk {
namespace {

using testing::cells;
using testing::WatchedTerminal;

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// A screen row (UTF-8) that begins with `expected`, cell for cell.
::testing::AssertionResult begins(const std::string& row, const std::string& expected) {
  int n = 0;
  for (unsigned char c : expected) n += (c & 0xC0) != 0x80 ? 1 : 0;
  const std::string got = cells(row, 0, n);
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the row begins \"" << got << "\"";
}

const std::vector<ToneRecord> kErrorTones{{2000, 5}, {1500, 5}, {500, 5}, {2000, 5}};

struct AdminScreens : ::testing::Test {
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
  std::vector<std::pair<int, int>> help;

  void SetUp() override {
    reset_parameters(data, "21.11.26");
    screen.set_help([this](int c, int p) {
      help.emplace_back(c, p);
      return true;
    });
  }
  void identification() {
    run_identification_screen(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  void admin() {
    run_admin_screen(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  static bool has(const std::string& row, std::string_view utf8) { return row.find(utf8) != std::string::npos; }
};

// The identification window: content from row 4, column 1; bottom edge on row 16.
constexpr int kIdBottom = 16;

TEST_F(AdminScreens, IdentificationShowsItsFieldsAndStartsOnThePromNumber) {
  data.identification.software_version = 2;
  data.identification.checksum = 0x3A5F;
  data.identification.prom_number = 513;
  data.identification.prom_date = "05.09.98";
  term.push_keys({keys::kUp, keys::kF1, keys::kEsc});
  identification();
  const auto& rows = term.seen.front().rows;
  EXPECT_TRUE(has(rows[3], "Identificatie-gegevens"));
  EXPECT_TRUE(begins(rows[9], "│ Softwareversie  :    2 "));
  EXPECT_TRUE(begins(rows[10], "│ Checksum........: 3A5F "));
  EXPECT_TRUE(begins(rows[11], "│ Promnr..........:   513 "));
  EXPECT_TRUE(begins(rows[12], "│ Datum...........: 05.10.98 "));
  EXPECT_TRUE(has(rows[kIdBottom], "Promnummer tussen   0 en  65535 invoeren"));
  EXPECT_TRUE(has(rows[22], "ESC = Stoppen invoer                                    F1 = Helpfunctie"));
  // Up finds only protected fields above: Promnr stays, F1 asks for its paragraph.
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{9, 3}}));
  EXPECT_EQ(data.identification.prom_date, "05.09.98");
  EXPECT_EQ(data.identification.checksum, 0x3A5F);
}

TEST_F(AdminScreens, PromNumberOutsideItsRangeIsRefused) {
  term.push_keys({'9', '9', '9', '9', '9', keys::kDown});  // 99999
  term.push_keys({keys::kBackspace, keys::kBackspace, keys::kBackspace, keys::kBackspace, keys::kBackspace});
  term.type("65535");
  term.push_keys({keys::kDown, keys::kEsc});
  identification();
  EXPECT_TRUE(term.ever_showed("Illegaler Wert!"));
  EXPECT_EQ(data.identification.prom_number, 65535);
}

struct DateCase {
  const char* digits;
  bool accepted;
  const char* stored;  // the date text after the form (month counted from 00)
};

TEST_F(AdminScreens, DatesCheckByTheirCalendarFrom1951To2050) {
  const DateCase cases[] = {
      {"290288", true, "29.01.88"},  {"290289", false, ""},          {"310490", false, ""},
      {"000590", false, ""},         {"050095", false, ""},          {"011395", false, ""},
      {"320195", false, ""},         {"311299", true, "31.11.99"},   {"010100", true, "01.00.00"},
      {"290200", true, "29.01.00"},  {"290248", true, "29.01.48"},   {"290250", false, ""},
      {"290252", true, "29.01.52"},  {"310151", true, "31.00.51"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.digits);
    term.seen.clear();
    term.clear_tones();
    data.identification.prom_date = "01.00.90";
    term.push_key(keys::kDown);
    term.type(c.digits);
    term.push_key(keys::kUp);
    // A refusal keeps the cursor in the date: Home ends the wait and goes to
    // its first digit, then a good date leaves.
    if (!c.accepted) {
      term.push_key(keys::kHome);
      term.type("020391");
      term.push_key(keys::kUp);
    }
    term.push_key(keys::kEsc);
    identification();
    EXPECT_EQ(term.ever_showed("Falsches Datumsformat!"), !c.accepted);
    EXPECT_EQ(term.tones(), c.accepted ? std::vector<ToneRecord>{} : kErrorTones);
    EXPECT_EQ(data.identification.prom_date, c.accepted ? c.stored : "02.02.91");
  }
}

TEST_F(AdminScreens, ADateIsWrittenBackUnchangedWhenNotEdited) {
  data.identification.prom_date = "05.00.95";
  term.push_keys({keys::kDown, keys::kUp, keys::kEsc});  // entered and left
  identification();
  EXPECT_TRUE(has(term.seen.front().rows[12], "05.01.95"));
  EXPECT_EQ(data.identification.prom_date, "05.00.95");
}

TEST_F(AdminScreens, AnEmptyStoredDateShowsAndIsRefusedWhenLeftAsItIs) {
  data.identification.prom_date = "00.00.00";
  term.push_keys({keys::kDown, keys::kUp});
  term.push_keys({keys::kHome});
  term.type("010100");
  term.push_keys({keys::kUp, keys::kEsc});
  identification();
  EXPECT_TRUE(has(term.seen.front().rows[12], "00.00.00"));
  // The wait shows the message in the bottom edge; then the prompt comes back.
  EXPECT_TRUE(term.ever_showed("└ Falsches Datumsformat!"));
  EXPECT_EQ(data.identification.prom_date, "01.00.00");
}

// A stored date whose day or month shows as 00 (a loaded file can hold
// one) is no date: leaving the screen by ESC clears it as a whole on both
// screens, never half.
TEST_F(AdminScreens, AHalfEmptyStoredDateIsClearedAsAWholeOnEscape) {
  for (const char* stored : {"05.99.95", "05.-1.95"}) {
    SCOPED_TRACE(stored);
    data.identification.prom_date = stored;
    data.admin.admin_date = stored;
    term.push_key(keys::kEsc);
    identification();
    EXPECT_TRUE(has(term.seen.back().rows[12], "05.00.95"));
    EXPECT_EQ(data.identification.prom_date, "00.00.00");
    term.push_key(keys::kEsc);
    admin();
    EXPECT_EQ(data.admin.admin_date, "00.00.00");
  }
}

TEST_F(AdminScreens, DateDigitsEditInPlace) {
  data.identification.prom_date = "05.00.95";
  // 050195: End, two Backspaces give 050100 with the cursor on the month's
  // units; Right and 7 give 050170.
  term.push_keys({keys::kDown, keys::kEnd, keys::kBackspace, keys::kBackspace, keys::kRight, '7'});
  // Del puts 0 under the cursor, 3 then gives 030170; Left at the first digit stays in the date.
  term.push_keys({keys::kHome, keys::kRight, keys::kDel, '3', keys::kLeft, keys::kLeft, keys::kLeft});
  term.push_keys({keys::kUp, keys::kEsc});
  identification();
  EXPECT_EQ(data.identification.prom_date, "03.00.70");
}

// The administrative window: content from row 7, column 1, 12 rows high;
// bottom edge on row 19.
constexpr int kAdminBottom = 19;

TEST_F(AdminScreens, AdministrativeScreenShowsLabelsAndFieldsAtTheirPlaces) {
  data.admin.customer = padded("Stadtwerke Nord", kCustomerWidth);
  data.admin.device_count = 12;
  data.admin.receiver_option = 2;
  data.admin.option_print = 4;
  data.admin.admin_date = "05.09.98";
  term.push_key(keys::kEsc);
  admin();
  const auto& rows = term.seen.front().rows;
  EXPECT_TRUE(has(rows[6], "┌────────────────────────────Administratieve Data────────────────────────────┐"));
  EXPECT_TRUE(begins(rows[8], "│  Klant.............: Stadtwerke Nord "));
  EXPECT_TRUE(has(rows[10], "│  Opdrachtgever.....: "));
  EXPECT_TRUE(begins(rows[12], "│  Aantal Apparaten..:  12     Materiaal  : "));
  // Choice texts trimmed and centred in their widths (17 and 23).
  EXPECT_TRUE(begins(rows[14], std::string("│  Hardware-Opties:    ") + " Geen toonontv.  " + "  " + " Nood zonder Subaud.-G "));
  EXPECT_TRUE(has(rows[16], "│  Vlgs..............: "));
  EXPECT_TRUE(begins(rows[18], "│  Datum: 05.10.98    Programmeur   :  "));
  EXPECT_TRUE(has(rows[kAdminBottom], "└ Naam van de klant invoeren "));
  EXPECT_TRUE(has(rows[22], "ESC = invoer stoppen                                    F1 = Helpfunctie"));
}

TEST_F(AdminScreens, TextsKeepTheirWidthAndEscapeKeepsWhatWasTyped) {
  term.type("Stadtwerke Nord");
  term.push_keys({keys::kDown, keys::kDown, keys::kRight});
  term.type("Glas");  // Materiaal, reached with Right from the count
  term.push_keys({keys::kCtrlPgDn});
  term.type("Letzte Zeile");
  term.push_keys({keys::kF1, keys::kEsc});
  admin();
  const AdminData& a = data.admin;
  EXPECT_EQ(a.customer, padded("Stadtwerke Nord", kCustomerWidth));
  EXPECT_EQ(a.material, padded("Glas", kMaterialWidth));
  EXPECT_EQ(a.remarks[9], padded("Letzte Zeile", kRemarkWidth));
  EXPECT_EQ(a.client, padded("", kClientWidth));
  EXPECT_EQ(a.admin_date, "21.11.26");
  // The last remark line is field 18; the window scrolled to show it at its bottom row.
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{12, 19}}));
  EXPECT_TRUE(has(term.seen.back().rows[18], "│                    : Letzte Zeile"));
}

TEST_F(AdminScreens, ChoicesCountAndTheDateOfTheJob) {
  data.admin.admin_date = "05.09.98";
  term.push_keys({keys::kDown, keys::kDown});  // Aantal Apparaten
  term.type("12");
  term.push_keys(
      {keys::kDown, ' ', keys::kRight, keys::kTab, keys::kDown, keys::kDown});  // both choices, then the date
  term.type("010100");
  term.push_keys({keys::kEnter, keys::kEsc});
  admin();
  const AdminData& a = data.admin;
  EXPECT_EQ(a.device_count, 12);
  EXPECT_EQ(a.receiver_option, 1);
  EXPECT_EQ(a.option_print, 6);
  EXPECT_EQ(a.admin_date, "01.00.00");
  EXPECT_TRUE(term.ever_showed("ToonontvangerCCIR"));
  EXPECT_TRUE(term.ever_showed("Subaudio-Gever"));
}

TEST(DateRecord, TextsFromFilesReadWithoutSurprises) {
  EXPECT_EQ(date_record("05.09.98"), (DateRecord{5, 9, 1998}));
  EXPECT_EQ(date_record("01.00.00"), (DateRecord{1, 0, 2000}));
  EXPECT_EQ(date_record("ab.cd.ef"), (DateRecord{0, 0, 2000}));
  EXPECT_EQ(date_digits(date_record("ab.cd.ef")), "000000");
  EXPECT_EQ(date_digits(date_record("-5.03.90")), "000000");
  EXPECT_EQ(date_digits(DateRecord{5, 99, 1995}), "050095");  // month 100 has no two digits
  EXPECT_EQ(date_text_of(DateRecord{0, 0, 1900}), "00.00.00");
  // Digits with a day or a month of 00, either half, make the empty date.
  EXPECT_EQ(date_from_digits("000595"), (DateRecord{0, 0, 1900}));
  EXPECT_EQ(date_from_digits("050095"), (DateRecord{0, 0, 1900}));
  EXPECT_EQ(date_from_digits("000000"), (DateRecord{0, 0, 1900}));
  EXPECT_EQ(date_from_digits("050195"), (DateRecord{5, 0, 1995}));
  EXPECT_EQ(date_text_of(DateRecord{21, 11, 2026}), "21.11.26");
}

}  // namespace
}  // namespace vsk
