// The kit's field editor: typing, exit and key routines, protected fields,
// the window that follows the current field, the prompt line and F1.
#include "kit/editor.h"

#include <gtest/gtest.h>

#include "kit/field_routines.h"
#include "kit/memory_terminal.h"
#include "model/cp437.h"

namespace vsk {
namespace {

struct EditorTest : testing::Test {
  MemoryTerminal term;
  Screen screen{term};
};

// One text field of width 6 holding `text`; runs `keys` then ESC.
struct TypingCase {
  const char* name;
  bool insert;
  const char* text;
  std::vector<Key> keys;
  const char* expected;
};

class Typing : public EditorTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, EditsTheField) {
  const auto& c = GetParam();
  std::string var = c.text;
  Layout l;
  l.print("Name: @f[######]", {FieldBind{&var, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  term.set_insert_state(c.insert);
  for (Key k : c.keys) term.push_key(k);
  term.push_key(keys::kEsc);
  EXPECT_EQ(e.run(), 0);
  EXPECT_EQ(var, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    testing::Values(
        TypingCase{"Overwrite", false, "abcd", {'X', 'Y'}, "XYcd"},
        TypingCase{"Insert", true, "abcd", {'X', 'Y'}, "XYabcd"},
        TypingCase{"InsertIntoFullFieldLosesNothing", true, "abcdef", {'X'}, "abcdef"},
        TypingCase{"InsToggles", false, "abcd", {keys::kIns, 'X'}, "Xabcd"},
        TypingCase{"RightThenOverwrite", false, "abcd", {keys::kRight, keys::kRight, 'Z'}, "abZd"},
        TypingCase{"LeftStopsAtStart", false, "abcd", {keys::kLeft, 'Z'}, "Zbcd"},
        TypingCase{"EndGoesBehindText", false, "ab", {keys::kEnd, 'c'}, "abc"},
        TypingCase{"OverwriteStaysOnLastPosition", false, "", {'1', '2', '3', '4', '5', '6', '7'},
                   "123457"},
        TypingCase{"BackspaceDeletesLeft", false, "abcd", {keys::kRight, keys::kRight, keys::kBackspace},
                   "acd"},
        TypingCase{"BackspaceAtStartDoesNothing", false, "abcd", {keys::kBackspace}, "abcd"},
        TypingCase{"DelDeletesUnderCursor", false, "abcd", {keys::kRight, keys::kDel}, "acd"},
        TypingCase{"HomeAfterEnd", false, "abcd", {keys::kEnd, keys::kHome, 'Q'}, "Qbcd"},
        TypingCase{"Cp437Character", false, "", {key_for_char(0x84)}, "\x84"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ExitRoutineKeepsTheCursorUntilItAccepts) {
  std::string a, b;
  FieldRoutines must_fill = text_routines();
  int refusals = 0;
  must_fill.exit = [&](Editor&, Field& f) {
    const bool ok = f.record.find_first_not_of(' ') != std::string::npos;
    refusals += ok ? 0 : 1;
    return ok;
  };
  Layout l;
  l.print("@f[###]@p[1]@f[###]", {FieldBind{&a, must_fill}, FieldBind{&b, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  std::vector<int> seen;
  e.key_hook = [&](Editor& ed, Key) {
    seen.push_back(ed.current());
    return false;
  };
  // Down and ESC are refused while the field is empty; after typing, Down moves.
  term.push_keys({keys::kDown, keys::kEsc, 'x', keys::kDown, 'y', keys::kEsc});
  EXPECT_EQ(e.run(), 0);
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 1}), seen);
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "y");
}

TEST_F(EditorTest, ProtectedFieldsArePassedOver) {
  std::string a = "a", p = "p", b = "b";
  Layout l;
  l.print("@fpd2[#]@p[1]@f[#]@p[2]@fpd2[#]@p[3]@f[#]@p[4]@fpd2[#]",
          {FieldBind{&p, text_routines()}, std::string(), std::string(),
           FieldBind{&a, text_routines()}, FieldBind{&p, text_routines()}, std::string(),
           std::string(), FieldBind{&b, text_routines()}, FieldBind{&p, text_routines()},
           std::string(), std::string()});
  l.close();
  Editor e(screen, std::move(l));
  EXPECT_EQ(e.first_field(), 1);
  EXPECT_EQ(e.last_field(), 3);
  EXPECT_EQ(e.next_field(1, +1), 3);
  EXPECT_EQ(e.next_field(3, +1), -1);
  EXPECT_EQ(e.nearest_field(1, +1, 0), 3);
  term.push_keys({keys::kDown, 'B', keys::kDown, 'X', keys::kUp, 'A', keys::kEsc});
  e.run();
  EXPECT_EQ(a, "A");
  EXPECT_EQ(b, "X");  // Down on the last field stays there
  EXPECT_EQ(p, "p");
  // Protected fields are shown.
  EXPECT_EQ(term.text_at(0, 0, 1), "p");
}

TEST_F(EditorTest, ReturnMovesOnAndEndsOnTheLastField) {
  std::string a, b;
  Layout l;
  l.print("@f[##] @f[##]", {FieldBind{&a, text_routines()}, FieldBind{&b, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  term.push_keys({'1', keys::kEnter, '2', keys::kEnter});
  EXPECT_EQ(e.run(), 2);
  EXPECT_EQ(a, "1");
  EXPECT_EQ(b, "2");
}

TEST_F(EditorTest, KeyRoutinesSeeKeysFirstAndSetTheResult) {
  std::int16_t n = 5;
  FieldRoutines r = int16_routines();
  r.key = [](Editor& e, Field&, Key k) {
    if (k == keys::kF2) {
      e.set_exit(42);
      return true;
    }
    return k == 'q';  // swallowed, never typed
  };
  Layout l;
  l.print("@f[###]", {FieldBind{&n, r}});
  l.close();
  Editor e(screen, std::move(l));
  term.push_keys({'q', keys::kHome, '4', '2', keys::kF2});
  EXPECT_EQ(e.run(), 42);
  EXPECT_EQ(n, 425);  // "  5" overwritten from the left; the 'q' never arrived
}

TEST_F(EditorTest, KitConversionsShowAndReadBack) {
  std::int16_t small = -42;
  std::int32_t big = 14601250;
  std::uint16_t hex = 0xBEEF;
  std::string text = cp437("Ölfeld");
  Layout l;
  l.print("@f[#####]@p[1]@f[########]@p[2]@f[####]@p[3]@f[##########]",
          {FieldBind{&small, int16_routines()}, FieldBind{&big, int32_routines()},
           FieldBind{&hex, hex_routines()}, FieldBind{&text, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  term.push_key(keys::kEsc);
  e.run();
  EXPECT_EQ(term.text_at(0, 0, 5), "  -42");
  EXPECT_EQ(term.text_at(1, 0, 8), "14601250");
  EXPECT_EQ(term.text_at(2, 0, 4), "BEEF");
  EXPECT_EQ(term.text_at(3, 0, 10), "Ölfeld    ");
  // Unchanged texts read back to the same values.
  EXPECT_EQ(small, -42);
  EXPECT_EQ(big, 14601250);
  EXPECT_EQ(hex, 0xBEEF);
  EXPECT_EQ(text, cp437("Ölfeld"));
}

TEST_F(EditorTest, KitRoutinesShowThePromptAndPlaceTheCursor) {
  std::string name;
  std::int16_t count = 7;
  Layout l;
  l.print("@fd[####]@p[1]@fd[###]", {FieldBind{&name, text_routines()}, std::string("Name?"),
                                     FieldBind{&count, int16_routines()}, std::string("Anzahl?")});
  l.close();
  Editor e(screen, std::move(l));
  e.set_position(1, 1);
  e.set_size(2, 20);
  e.set_border(single_border(), 0x07);
  std::vector<std::string> prompts;
  std::vector<int> cursors;
  e.key_hook = [&](Editor& ed, Key) {
    prompts.push_back(term.text_at(3, 1, 7));
    cursors.push_back(ed.field_cursor());
    return false;
  };
  term.set_insert_state(true);
  term.push_keys({keys::kDown, keys::kUp, keys::kEsc});
  e.run();
  EXPECT_EQ(prompts, (std::vector<std::string>{"Name?──", "Anzahl?", "Name?──"}));
  EXPECT_EQ(cursors, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(term.cursor_shape(), CursorShape::type2);  // text fields follow the insert flag
  EXPECT_EQ(e.prompt(), "");  // the accepted exit cleared it
}

TEST_F(EditorTest, F1AsksForHelpOnTheChapterAndFieldNumber) {
  std::string a, b;
  std::vector<std::pair<int, int>> asked;
  screen.set_help([&](int c, int p) {
    asked.emplace_back(c, p);
    return true;
  });
  Layout l;
  l.print("@f[#]@f[#]", {FieldBind{&a, text_routines()}, FieldBind{&b, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  e.set_help_chapter(12);
  term.push_keys({keys::kF1, keys::kTab, keys::kF1, keys::kEsc});
  e.run();
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{12, 1}, {12, 2}}));
  EXPECT_EQ(a + b, "");  // F1 typed nothing
}

TEST(FieldConversions, ParseDecimal) {
  EXPECT_EQ(parse_decimal("  42"), 42);
  EXPECT_EQ(parse_decimal(" -7 "), -7);
  EXPECT_EQ(parse_decimal("+3"), 3);
  EXPECT_EQ(parse_decimal("    "), std::nullopt);
  EXPECT_EQ(parse_decimal("1 2"), std::nullopt);
  EXPECT_EQ(parse_decimal("12a"), std::nullopt);
}

TEST_F(EditorTest, PaintsLayoutBorderTitleAndPromptAtItsPosition) {
  std::string v = "ab";
  Layout l;
  l.print("Feld @f[####]@p[1]@c[%c]rot", {FieldBind{&v, text_routines()}, 0x4F});
  l.close();
  Editor e(screen, std::move(l));
  e.set_attributes(0x1B, 0x17, 0x7E);
  e.set_position(5, 10);
  e.set_size(2, 12);
  e.set_border(Border{cp437("┌─╖║╝═╘│")}, 0x1F);
  e.set_title("T");
  e.set_prompt("P");
  e.save_area();
  e.paint();
  EXPECT_EQ(term.text_at(4, 9, 14), "┌─────T──────╖");
  EXPECT_EQ(term.text_at(5, 9, 14), "│Feld ab     ║");
  EXPECT_EQ(term.text_at(6, 9, 14), "│rot         ║");
  EXPECT_EQ(term.text_at(7, 9, 14), "╘P═══════════╝");
  EXPECT_EQ(term.attr_at(4, 9), 0x1F);
  EXPECT_EQ(term.attr_at(5, 10), 0x17);
  EXPECT_EQ(term.attr_at(5, 15), 0x1B);  // field, not current before run
  EXPECT_EQ(term.attr_at(6, 10), 0x4F);
  term.push_key(keys::kEsc);
  e.set_exit(0);
  e.restore_area();
  EXPECT_EQ(term.text_at(5, 9, 14), std::string(14, ' '));
  EXPECT_EQ(term.attr_at(5, 10), 0x07);
}

TEST_F(EditorTest, CurrentFieldInItsAttributeWithTheCursorOnIt) {
  std::string a = "a", b = "b";
  Layout l;
  l.print("@f[##] @f[##]", {FieldBind{&a, text_routines()}, FieldBind{&b, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  e.set_attributes(0x1B, 0x17, 0x7E);
  e.set_position(2, 3);
  std::vector<std::uint8_t> attrs;
  e.key_hook = [&](Editor& ed, Key k) {
    attrs.push_back(term.attr_at(2, 3));
    attrs.push_back(term.attr_at(2, 6));
    EXPECT_EQ(ed.terminal().cursor_row(), 2);
    EXPECT_EQ(ed.terminal().cursor_col(), ed.current() == 0 ? 3 : 6);
    return k == 'x';
  };
  term.push_keys({'x', keys::kTab, 'x', keys::kEsc});
  e.run();
  EXPECT_EQ((std::vector<std::uint8_t>{0x7E, 0x1B, 0x7E, 0x1B, 0x1B, 0x7E, 0x1B, 0x7E}), attrs);
}

TEST_F(EditorTest, WindowFollowsTheCurrentFieldAndPages) {
  std::string a, b;
  Layout l;
  l.print("@p[0]top@p[1]@f[#]@p[8]@f[#]@p[9]end", {FieldBind{&a, text_routines()},
                                                  FieldBind{&b, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  e.set_size(3, 10);
  term.push_keys({keys::kDown});
  e.key_hook = [&](Editor& ed, Key k) {
    if (k == keys::kEsc) {
      EXPECT_EQ(ed.scroll_row(), 6);
      EXPECT_EQ(term.text_at(2, 0, 1), " ");  // field 1 on the last window row
      ed.page(-1);
      EXPECT_EQ(ed.scroll_row(), 3);
      ed.page(-1);
      EXPECT_EQ(ed.scroll_row(), 0);
      EXPECT_EQ(term.text_at(0, 0, 3), "top");
    }
    return false;
  };
  term.push_key(keys::kEsc);
  e.run();
}

TEST_F(EditorTest, EditorWithoutFieldsPaintsAndReturns) {
  Layout l;
  l.print("@c[%c]@[80, ]@p[24]@[80, ]", {0x17});
  l.close();
  Editor e(screen, std::move(l));
  EXPECT_EQ(e.run(), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(term.attr_at(24, 79), 0x17);
  EXPECT_EQ(term.attr_at(12, 40), 0x07);  // rows never written: the text attribute
}

TEST_F(EditorTest, FieldAccessors) {
  std::string a = "abc";
  Layout l;
  l.print("@f[#####]", {FieldBind{&a, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  e.key_hook = [&](Editor& ed, Key) {
    ed.set_field_text(0, "hello world");  // cut to the field
    EXPECT_EQ(ed.field_text(0), "hello");
    ed.set_field_cursor(99);
    EXPECT_EQ(ed.field_cursor(), 4);
    ed.set_field_cursor(1);
    ed.delete_char();
    EXPECT_EQ(ed.field_text(0), "hllo ");
    EXPECT_TRUE(ed.insert_char('e'));
    EXPECT_EQ(ed.field_text(0), "hello");
    EXPECT_FALSE(ed.insert_char('!'));
    ed.set_exit(3);
    return true;
  };
  term.push_key('x');
  EXPECT_EQ(e.run(), 3);
  EXPECT_EQ(a, "hello");
}

// A rule in one field's exit changes another field's variable and text;
// refresh_field must store the text it set and show the variable after.
TEST_F(EditorTest, RefreshFieldRunsScreenExitThenScreenEnter) {
  std::int16_t a = 1, b = 7;
  std::vector<std::string> calls;
  FieldRoutines watched = int16_routines();
  auto enter = watched.screen_enter;
  auto exit = watched.screen_exit;
  watched.screen_enter = [&, enter](Editor& e, Field& f) {
    calls.push_back("enter");
    enter(e, f);
  };
  watched.screen_exit = [&, exit](Editor& e, Field& f) {
    calls.push_back("exit");
    exit(e, f);
  };
  FieldRoutines rule = int16_routines();
  rule.exit = [](Editor& e, Field&) {
    e.set_field_text(1, " 42");
    e.refresh_field(1);
    return true;
  };
  Layout l;
  l.print("@f[###] @f[###]", {FieldBind{&a, rule}, FieldBind{&b, watched}});
  l.close();
  Editor e(screen, std::move(l));
  e.paint();
  calls.clear();
  term.push_keys({keys::kDown, keys::kEsc});
  e.run();
  // run loads every field (enter), the rule refreshes (exit, enter), the end stores (exit).
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
  EXPECT_EQ(b, 42);
  EXPECT_EQ(term.text_at(0, 4, 3), " 42");
}

TEST_F(EditorTest, PromptLineInsideTheWindowInItsOwnAttribute) {
  std::string a, b;
  FieldRoutines r = text_routines();
  Layout l;
  l.print("@fd[####]@p[1,0]@fd[####]@p[4,0]@[20,.]",
          {FieldBind{&a, r}, std::string("first prompt"), FieldBind{&b, r}, std::string("second")});
  l.close();
  Editor e(screen, std::move(l));
  e.set_position(5, 10);
  e.set_border(single_border(), 0x1F);
  e.set_prompt_line(3, 2, 16, 0x4E);
  std::vector<std::string> rows;
  e.key_hook = [&](Editor&, Key) {
    rows.push_back(term.text_at(8, 12, 16));
    return false;
  };
  term.push_keys({keys::kDown, keys::kEsc});
  e.run();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "first prompt    ");
  EXPECT_EQ(rows[1], "second          ");  // the longer text before it blanked out
  EXPECT_EQ(term.attr_at(8, 12), 0x4E);
  EXPECT_EQ(term.attr_at(8, 27), 0x4E);
  // Not on the bottom edge, and the layout row under it is untouched outside it.
  EXPECT_EQ(term.text_at(10, 10, 6), "──────");
  EXPECT_EQ(term.text_at(9, 10, 4), "....");
  // A later paint draws it again.
  e.paint();
  EXPECT_EQ(term.text_at(8, 12, 6), "      ");
}

TEST_F(EditorTest, PaintHookDrawsOverTheLayoutOnEveryPaint) {
  std::string a;
  Layout l;
  l.print("@f[###]@p[2,0]....", {FieldBind{&a, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  e.set_position(1, 0);
  char mark = 'A';
  e.paint_hook = [&](Editor& ed) { ed.terminal().put(3, 1, {static_cast<std::uint8_t>(mark), 0x4E}); };
  e.paint();
  EXPECT_EQ(term.text_at(3, 0, 4), ".A..");
  EXPECT_EQ(term.attr_at(3, 1), 0x4E);
  // The layout under the mark is drawn first each time, then the hook.
  mark = 'B';
  e.paint();
  EXPECT_EQ(term.text_at(3, 0, 4), ".B..");
}

TEST_F(EditorTest, AFieldKindCanTurnTheDefaultKeysOff) {
  std::string a = "ab", b = "cd";
  FieldRoutines own = text_routines();
  own.default_keys = false;
  std::vector<Key> offered;
  own.key = [&](Editor& e, Field&, Key k) {
    offered.push_back(k);
    if (k == keys::kDown) return e.goto_field(1);
    return false;  // nothing else is taken, and nothing falls through
  };
  Layout l;
  l.print("@f[##] @f[##]", {FieldBind{&a, own}, FieldBind{&b, text_routines()}});
  l.close();
  Editor e(screen, std::move(l));
  // Return on the first field would move on, 'x' would be typed: both dropped.
  term.push_keys({keys::kEnter, 'x', keys::kEsc, keys::kDown, 'y', keys::kEsc});
  EXPECT_EQ(e.run(), 0);
  EXPECT_EQ(offered, (std::vector<Key>{keys::kEnter, 'x', keys::kEsc, keys::kDown}));
  EXPECT_EQ(a, "ab");
  EXPECT_EQ(b, "yd");
}

}  // namespace
}  // namespace vsk
