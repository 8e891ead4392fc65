// Message boxes, choice boxes and the text pop-up: placement, wrapping, keys,
// help chapters and what they give back of the screen.
#include "kit/boxes.h"

#include <gtest/gtest.h>

#include "kit/memory_terminal.h"
#include "model/cp437.h"

namespace vsk {
namespace {

struct BoxTest : testing::Test {
  MemoryTerminal term;
  Screen screen{term};
  void fill_background() { term.fill(0, 0, 25, 80, {'.', 0x17}); }
};

TEST(WrapText, BreaksAtBlanksAndKeepsLayoutBlanks) {
  EXPECT_EQ(wrap_text("one two three", 7), (std::vector<std::string>{"one two", "three"}));
  EXPECT_EQ(wrap_text("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(wrap_text("a\nb", 10), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(wrap_text("", 10).empty());
  // Blanks the text carries to place its second line stay in front of it.
  const std::string setup = cp437(
      "   File setup.vsk kann nicht göffnet werden !            Abruch mit beliebiger Taste"
      "              ");
  const auto lines = wrap_text(setup, 50);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], cp437("   File setup.vsk kann nicht göffnet werden !     "));
  EXPECT_EQ(lines[1], "      Abruch mit beliebiger Taste              ");
}

TEST_F(BoxTest, MessageBoxCentredWrappedAndReplaced) {
  fill_background();
  message_box(screen, "Erste Meldung mit etwas Text", -1, -1, -1, 10, 0x5F);
  // Four lines of ten in a border: rows 9-14, columns 34-45.
  EXPECT_EQ(term.text_at(9, 34, 12), "┌──────────┐");
  EXPECT_EQ(term.text_at(10, 35, 10), "Erste     ");
  EXPECT_EQ(term.text_at(11, 35, 10), "Meldung   ");
  EXPECT_EQ(term.text_at(12, 35, 10), "mit etwas ");
  EXPECT_EQ(term.text_at(13, 35, 10), "Text      ");
  EXPECT_EQ(term.text_at(14, 34, 12), "└──────────┘");
  EXPECT_EQ(term.attr_at(11, 35), 0x5F);
  // A new, smaller box gives back what was under the old one.
  message_box(screen, "Kurz", 2, 3, -1, 4, 0x70);
  EXPECT_EQ(term.text_at(12, 34, 12), "............");
  EXPECT_EQ(term.attr_at(12, 35), 0x17);
  EXPECT_EQ(term.text_at(2, 3, 4), "Kurz");
  message_box(screen, "");
  EXPECT_EQ(term.text_at(2, 2, 6), "......");
  EXPECT_FALSE(screen.message_area().has_value());
  message_box(screen, "");  // nothing on show: nothing happens
  EXPECT_EQ(term.text_at(2, 2, 6), "......");
}

TEST_F(BoxTest, MessageBoxFixedHeightCutsTheText) {
  message_box(screen, "aa bb cc", 5, 5, 1, 2, 0x70);
  EXPECT_EQ(term.text_at(5, 5, 2), "aa");
  EXPECT_EQ(term.text_at(6, 4, 4), "└──┘");
}

struct ChoiceCase {
  const char* name;
  std::vector<Key> keys;
  int expected;
};

class ChoiceKeys : public BoxTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceKeys, ReturnTheLineChosen) {
  const auto& c = GetParam();
  fill_background();
  for (Key k : c.keys) term.push_key(k);
  EXPECT_EQ(choice_box(screen, "Wilt U?", "nee \n ja \nmisschien", 8, 16, 3, 40, 0x5F), c.expected);
  EXPECT_EQ(term.keys_left(), 0u);
  // The box is gone afterwards.
  EXPECT_EQ(term.text_at(8, 15, 42), std::string(42, '.'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceKeys,
    testing::Values(ChoiceCase{"ReturnOnFirst", {keys::kEnter}, 1},
                    ChoiceCase{"Escape", {keys::kDown, keys::kEsc}, 0},
                    ChoiceCase{"Down", {keys::kDown, keys::kEnter}, 2},
                    ChoiceCase{"UpWrapsToLast", {keys::kUp, keys::kEnter}, 3},
                    ChoiceCase{"DownWrapsToFirst", {keys::kEnd, keys::kDown, keys::kEnter}, 1},
                    ChoiceCase{"LetterPassesLeadingBlank", {'j', keys::kEnter}, 2},
                    ChoiceCase{"UpperCaseLetter", {'M', keys::kEnter}, 3},
                    ChoiceCase{"LetterWithoutChoice", {'x', keys::kEnter}, 1},
                    ChoiceCase{"LetterFindsNextAfterCurrent", {'n', keys::kEnter}, 1},
                    ChoiceCase{"OtherKeysIgnored", {keys::kF7, keys::kTab, keys::kEnter}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxTest, ChoiceBoxShowsTitleAndCurrentLineAndAsksForHelp) {
  std::vector<std::pair<int, int>> asked;
  screen.set_help([&](int c, int p) {
    asked.emplace_back(c, p);
    return true;
  });
  term.push_keys({keys::kDown, keys::kF1, keys::kEsc});
  EXPECT_EQ(choice_box(screen, "Titel", "a\nb", 8, 16, 2, 10, 0x5F, 13), 0);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{13, 0}}));  // the general text, whatever line is current
  // Chapter 0 shows nothing.
  term.push_keys({keys::kF1, keys::kEnter});
  EXPECT_EQ(choice_box(screen, "Titel", "a\nb", 8, 16, 2, 10, 0x5F, 0), 1);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BoxTest, ChoiceBoxDrawing) {
  screen.set_help([&](int, int) {
    EXPECT_EQ(term.text_at(7, 15, 12), "┌──Titel───┐");
    EXPECT_EQ(term.text_at(8, 16, 1), "a");
    EXPECT_EQ(term.attr_at(8, 16), 0x5F);
    EXPECT_EQ(term.attr_at(9, 16), 0x75);  // current line reversed
    EXPECT_EQ(term.cursor_shape(), CursorShape::hidden);
    return true;
  });
  term.push_keys({keys::kDown, keys::kF1, keys::kEsc});
  choice_box(screen, "Titel", "a\nb", 8, 16, 2, 10, 0x5F, 3);
  EXPECT_EQ(term.cursor_shape(), CursorShape::type5);
}

TEST_F(BoxTest, ChoiceBoxTitleOfSeveralLinesAndWiderThanTheBox) {
  fill_background();
  screen.set_help([&](int, int) {
    // First title line in the edge; the others inside above the choices.
    // "Printer off !" is 13 long: the box of 12 widens to 13.
    EXPECT_EQ(term.text_at(7, 15, 15), "┌Printer off !┐");
    EXPECT_EQ(term.text_at(8, 16, 13), "             ");
    EXPECT_EQ(term.text_at(9, 16, 13), "Check it !   ");
    EXPECT_EQ(term.text_at(10, 16, 6), "Verder");
    EXPECT_EQ(term.attr_at(10, 16), 0x75);
    EXPECT_EQ(term.text_at(11, 16, 7), "Stoppen");
    EXPECT_EQ(term.text_at(12, 15, 15), "└─────────────┘");
    return true;
  });
  term.push_keys({keys::kF1, keys::kDown, keys::kEnter});
  EXPECT_EQ(choice_box(screen, "Printer off !\n\nCheck it !", "Verder\nStoppen", 8, 16, 2, 12, 0x5F, 3), 2);
  EXPECT_EQ(term.text_at(12, 15, 15), std::string(15, '.'));
  // A title longer than the box widens it, trailing blanks aside.
  screen.set_help([&](int, int) {
    EXPECT_EQ(term.text_at(7, 15, 17), "┌A longer title┐.");
    return true;
  });
  term.push_keys({keys::kF1, keys::kEnter});
  EXPECT_EQ(choice_box(screen, "A longer title      ", "a\nb", 8, 16, 2, 10, 0x5F, 3), 1);
  EXPECT_EQ(term.text_at(7, 15, 17), std::string(17, '.'));
}

TEST_F(BoxTest, TextPopupScrollsUntilEscape) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  std::vector<std::string> tops;
  screen.set_help([&](int, int) {
    tops.push_back(term.text_at(5, 10, 7));
    return true;
  });
  // F1 (chapter 2) samples the first shown line after each move.
  term.push_keys({keys::kF1, keys::kDown, keys::kF1, keys::kPgDn, keys::kF1, keys::kPgDn, keys::kF1,
                  keys::kUp, keys::kF1, keys::kPgUp, keys::kF1, keys::kPgUp, keys::kF1, keys::kEnd,
                  keys::kF1, keys::kHome, keys::kF1, keys::kEsc});
  text_popup(screen, "  ZVEI I   ", text, 5, 10, 4, 20, 0x7E, 2);
  EXPECT_EQ(tops, (std::vector<std::string>{"Zeile 0", "Zeile 1", "Zeile 5", "Zeile 6",
                                            "Zeile 5", "Zeile 1", "Zeile 0", "Zeile 6",
                                            "Zeile 0"}));
  EXPECT_EQ(term.text_at(5, 10, 7), "       ");
}

TEST_F(BoxTest, TextPopupFrame) {
  screen.set_help([&](int, int) {
    EXPECT_EQ(term.text_at(4, 9, 22), "┌────  ZVEI I   ─────┐");
    EXPECT_EQ(term.text_at(7, 10, 12), "Press Escape");
    return true;
  });
  term.push_keys({keys::kF1, keys::kEsc});
  text_popup(screen, "  ZVEI I   ", "kurz", 5, 10, 2, 20, 0x7E, 2);
}

}  // namespace
}  // namespace vsk
