// The help window on the memory terminal, over a small help file of its own.
#include "screens/help_window.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kit/fatal.h"
#include "screens/screen_fixture.h"

namespace vsk {
namespace {

using testing::WatchedTerminal;

// Text 1 links to 2, 3 and 9 (not in the file); text 2 to 3 and back to 1;
// text 3 has no links.
const std::string kHelpFile =
    "%%\r\n"
    "5,0:1\r\n"
    "5,3:2\r\n"
    "4,0:3\r\n"
    "6,0:4\r\n"
    "%%\r\n"
    ".1\r\n"
    "Hoofdmenu\r\n"
    "Kies een punt.\r\n"
    "Zie: @2[Tweede tekst]  @3[- Derde]  @9[Weg]  @@ blijft\r\n"
    ".2\r\n"
    "Tweede\r\n"
    "Naar @3[derde] of terug naar @1[eerste].\r\n"
    ".3\r\n"
    "Derde\r\n"
    "Zonder links.\r\n"
    ".4\r\n"
    "Fout\r\n"
    "@p[x]\r\n";

constexpr int kTextRows = 25;
constexpr std::string_view kBottom = "ESC Toets voor stoppen helpfunctie , BACKSPACE vorige helptekst.";

class HelpWindowTest : public ::testing::Test {
 protected:
  WatchedTerminal term{kTextRows, 80};
  Screen screen{term};
  HelpFile help;

  void SetUp() override { load(); }
  void load(const HelpColours& colours = {}) {
    ASSERT_EQ(load_help_index(help, std::make_unique<std::istringstream>(kHelpFile), kHelpBodyLimit, colours), 0);
  }
  // Shows help with the keys pushed, which must all be read.
  bool show(int chapter, int paragraph, std::initializer_list<Key> ks) {
    term.push_keys(ks);
    const bool shown = show_help(screen, help, chapter, paragraph);
    EXPECT_EQ(term.keys_left(), 0u);
    return shown;
  }
  // The title in the top edge when each key was read.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& s : term.seen) {
      const auto& top = s.rows[0];
      const auto from = top.find_first_not_of("╔═");
      const auto to = top.find("═", from);
      out.push_back(from == std::string::npos ? "" : top.substr(from, to - from));
    }
    return out;
  }
  // The text of the current link (in the current-link colour) when key i was read.
  std::string current_link(std::size_t i, std::uint8_t attr = 0x70) const {
    const auto& s = term.seen.at(i);
    for (int r = 1; r < kTextRows - 5; ++r) {
      std::string text;
      for (int c = 1; c < 79; ++c)
        if (s.attrs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == attr)
          text += testing::cells(s.rows[static_cast<std::size_t>(r)], c, 1);
      if (!text.empty()) return text;
    }
    return "";
  }
};

TEST_F(HelpWindowTest, LooksUpTheParagraphOrTheChaptersGeneralText) {
  // F1 on the third item of the main menu: chapter 5, paragraph 3.
  EXPECT_TRUE(show(5, 3, {keys::kEsc}));
  // Without an index line for paragraph 4: the text of paragraph 0.
  EXPECT_TRUE(show(5, 4, {keys::kEsc}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Tweede", "Hoofdmenu"}));
}

TEST_F(HelpWindowTest, AChapterWithoutIndexLinesShowsNothing) {
  const auto before = term.screen_text();
  for (int chapter : {0, 1, 7, 99}) EXPECT_FALSE(show(chapter, 1, {})) << chapter;
  EXPECT_TRUE(term.seen.empty());
  EXPECT_EQ(term.screen_text(), before);
}

TEST_F(HelpWindowTest, WindowFramesTheBodyAboveTheHelpBar) {
  term.fill(0, 0, kTextRows, 80, {'~', 0x07});
  load({0x17, 0x1E, 0x7E, 0x1F});
  ASSERT_TRUE(show(5, 0, {keys::kEsc}));
  const auto& s = term.seen.at(0);
  // Border rows 0 and rows - 5, the full width; title centred in the top edge.
  EXPECT_EQ(s.rows[0].substr(0, 3), "╔");
  EXPECT_EQ(testing::cells(s.rows[0], 79, 1), "╗");
  EXPECT_EQ(testing::cells(s.rows[0], 35, 9), "Hoofdmenu");
  EXPECT_EQ(testing::cells(s.rows[kTextRows - 5], 0, 1 + static_cast<int>(kBottom.size())),
            "╚" + std::string(kBottom));
  EXPECT_EQ(testing::cells(s.rows[kTextRows - 5], 79, 1), "╝");
  EXPECT_EQ(s.attrs[0][0], 0x1F);
  // The body from row 1, column 1, in the text colour; links in theirs, the
  // first one current; "@@" is an "@".
  EXPECT_EQ(testing::cells(s.rows[1], 1, 14), "Kies een punt.");
  EXPECT_EQ(s.attrs[1][1], 0x17);
  EXPECT_EQ(s.attrs[1][78], 0x17);
  EXPECT_EQ(testing::cells(s.rows[2], 1, 41), "Zie: Tweede tekst  - Derde  Weg  @ blijft");
  EXPECT_EQ(s.attrs[2][6], 0x7E);   // current link
  EXPECT_EQ(s.attrs[2][20], 0x1E);  // the other links
  EXPECT_EQ(s.attrs[2][2], 0x17);
  EXPECT_EQ(s.attrs[kTextRows - 6][40], 0x17);
  // The four rows of the help bar are left alone.
  for (int r = kTextRows - 4; r < kTextRows; ++r) EXPECT_EQ(s.rows[static_cast<std::size_t>(r)], std::string(80, '~'));
  EXPECT_EQ(s.shape, CursorShape::hidden);
}

TEST_F(HelpWindowTest, WithoutAColourRecordTheKitsColours) {
  ASSERT_TRUE(show(5, 0, {keys::kDown, keys::kEsc}));
  const auto& s = term.seen.at(0);
  EXPECT_EQ(s.attrs[1][1], 0x07);
  EXPECT_EQ(s.attrs[2][6], 0x70);
  EXPECT_EQ(s.attrs[2][20], 0x0F);
  EXPECT_EQ(s.attrs[0][0], 0x07);
}

TEST_F(HelpWindowTest, LinkKeysMoveBetweenLinks) {
  struct Case {
    const char* name;
    Key key;
    const char* current;  // after the key
  } cases[] = {
      {"DownToTheNext", keys::kDown, "- Derde"},   {"RightToTheNext", keys::kRight, "- Derde"},
      {"UpWrapsToLast", keys::kUp, "Weg"},         {"LeftWrapsToLast", keys::kLeft, "Weg"},
      {"EndToLast", keys::kEnd, "Weg"},            {"HomeStays", keys::kHome, "Tweede tekst"},
      {"LetterPastSigns", 'd', "- Derde"},        {"UpperCaseLetter", 'W', "Weg"},
      {"LetterOfNoLink", 'x', "Tweede tekst"},    {"OtherKeysIgnored", keys::kF7, "Tweede tekst"},
  };
  for (const auto& c : cases) {
    term.seen.clear();
    ASSERT_TRUE(show(5, 0, {c.key, keys::kEsc})) << c.name;
    EXPECT_EQ(current_link(0), "Tweede tekst") << c.name;
    EXPECT_EQ(current_link(1), c.current) << c.name;
  }
}

TEST_F(HelpWindowTest, APrintableKeyTakesTheNextLinkWithThatLetterAfterTheCurrent) {
  // Text 2: "derde", "eerste"; from "eerste" the search wraps to "derde".
  ASSERT_TRUE(show(5, 3, {'e', 'd', 'd', 'e', keys::kEsc}));
  EXPECT_EQ(current_link(1), "eerste");
  EXPECT_EQ(current_link(2), "derde");
  EXPECT_EQ(current_link(3), "derde");
  EXPECT_EQ(current_link(4), "eerste");
}

TEST_F(HelpWindowTest, TwoLinksThenBackspaceTwiceGoesOneStepBack) {
  // Text 1 → 2 (first link) → 3 (its first link); BACKSPACE to 2, then nothing.
  ASSERT_TRUE(show(5, 0, {keys::kEnter, keys::kEnter, keys::kBackspace, keys::kBackspace, keys::kEsc}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Hoofdmenu", "Tweede", "Derde", "Tweede", "Tweede"}));
}

TEST_F(HelpWindowTest, BackAfterOneLinkAndFollowingOnFromThere) {
  // 1 → 2, back to 1; BACKSPACE then does nothing; 1 → 3 and back to 1.
  ASSERT_TRUE(show(5, 0, {keys::kEnter, keys::kBackspace, keys::kBackspace, keys::kDown, keys::kEnter, keys::kBackspace,
                          keys::kEsc}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Hoofdmenu", "Tweede", "Hoofdmenu", "Hoofdmenu", "Hoofdmenu",
                                                "Derde", "Hoofdmenu"}));
  // A text shown again starts on its first link.
  EXPECT_EQ(current_link(2), "Tweede tekst");
}

TEST_F(HelpWindowTest, ATextWithoutLinksWaitsForEscapeOrBackspaceOnly) {
  // The first BACKSPACE has nothing to go back to.
  ASSERT_TRUE(show(4, 0, {keys::kEnter, 'a', keys::kDown, keys::kF1, keys::kBackspace, keys::kEsc}));
  EXPECT_EQ(titles(), std::vector<std::string>(6, "Derde"));
  // Reached by a link, BACKSPACE goes back.
  term.seen.clear();
  ASSERT_TRUE(show(5, 0, {keys::kDown, keys::kEnter, keys::kEnter, keys::kBackspace, keys::kEsc}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Hoofdmenu", "Hoofdmenu", "Derde", "Derde", "Hoofdmenu"}));
}

TEST_F(HelpWindowTest, ALinkToATextNotInTheFileClosesTheWindow) {
  const auto before = term.screen_text();
  ASSERT_TRUE(show(5, 0, {keys::kEnd, keys::kEnter}));
  EXPECT_EQ(term.screen_text(), before);
  // The next F1 starts afresh.
  EXPECT_TRUE(show(5, 3, {keys::kEsc}));
}

TEST_F(HelpWindowTest, TheScreenUnderTheWindowComesBackByteForByte) {
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < 80; ++c)
      term.put(r, c, {static_cast<std::uint8_t>(32 + (r * 80 + c) % 200), static_cast<std::uint8_t>(r * 7 + c)});
  term.set_cursor(12, 34);
  term.set_cursor_shape(CursorShape::type2);
  std::vector<Cell> before;
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < 80; ++c) before.push_back(term.cell(r, c));
  ASSERT_TRUE(show(5, 0, {keys::kEnter, keys::kEnter, keys::kBackspace, keys::kEsc}));
  std::vector<Cell> after;
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < 80; ++c) after.push_back(term.cell(r, c));
  EXPECT_EQ(after, before);
  EXPECT_EQ(term.cursor_row(), 12);
  EXPECT_EQ(term.cursor_col(), 34);
  EXPECT_EQ(term.cursor_shape(), CursorShape::type2);
}

TEST_F(HelpWindowTest, OnA43LineScreenTheWindowIsRowsMinusFourHigh) {
  WatchedTerminal tall(43, 80);
  Screen s(tall);
  tall.push_keys({keys::kEsc});
  ASSERT_TRUE(show_help(s, help, 5, 0));
  const auto& rows = tall.seen.at(0).rows;
  EXPECT_EQ(rows[38].substr(0, 3), "╚");
  EXPECT_EQ(rows[39], std::string(80, ' '));
}

TEST_F(HelpWindowTest, ALayoutErrorInABodyStopsTheProgram) {
  term.push_keys({keys::kEsc});
  try {
    show_help(screen, help, 6, 0);
    ADD_FAILURE() << "no fatal stop";
  } catch (const FatalStop& e) {
    EXPECT_NE(std::string(e.what()).find("C-scape: Error Number"), std::string::npos) << e.what();
  }
}

TEST(HelpHistory, HoldsOneTextAtMost) {
  HelpHistory h;
  EXPECT_FALSE(h.holds());
  h.push(1);
  ASSERT_TRUE(h.holds());
  EXPECT_EQ(h.back(), 1);
  EXPECT_FALSE(h.holds());
  h.push(1);
  h.push(2);
  h.push(3);
  ASSERT_TRUE(h.holds());
  EXPECT_EQ(h.back(), 3);
  EXPECT_FALSE(h.holds());
}

}  // namespace
}  // namespace vsk
