// Layouts: positions, attributes and repeats, fields from pictures, literal
// arguments, help links, and the faults that stop with the kit's text.
#include "kit/layout.h"

#include <gtest/gtest.h>

#include "kit/fatal.h"
#include "kit/field_routines.h"
#include "model/cp437.h"

namespace vsk {
namespace {

std::string row_text(const Layout& l, int row) {
  std::string s;
  for (int c = 0; c < l.width(); ++c) s += static_cast<char>(l.at(row, c).ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(Layout, PositionsAttributesAndRepeats) {
  Layout l;
  l.print("@p[1,22]@c[%c]Titel@p[3]@[5,#]x@@y", {0x1E});
  l.print(" more");  // a later call goes on where the last stopped
  l.close();
  EXPECT_EQ(l.height(), 4);
  EXPECT_EQ(row_text(l, 0), "");
  EXPECT_EQ(row_text(l, 1), std::string(22, ' ') + "Titel");
  EXPECT_EQ(row_text(l, 3), "#####x@y more");
  EXPECT_EQ(l.at(1, 22).attr, 0x1E);
  EXPECT_EQ(l.at(3, 0).attr, 0x1E);  // the attribute holds until changed
  EXPECT_EQ(l.at(1, 0).attr, -1);    // never written: the editor's text attribute
}

TEST(Layout, ConversionsGiveLiteralText) {
  Layout l;
  l.print("%d|%5d|%-4d|%05d|%ld|%c|%s|%.3s|%x|%%", {-7, 42, 3, -12, 14601250LL, 'Z',
                                                    std::string("@p[9]"), std::string("abcdef"),
                                                    255});
  // Text from an argument is never read as a code.
  EXPECT_EQ(row_text(l, 0), "-7|   42|3   |-0012|14601250|Z|@p[9]|abc|ff|%");
  EXPECT_EQ(l.height(), 1);
}

TEST(Layout, NumbersInCodesFromArguments) {
  Layout l;
  l.print("@p[%d,%d]@[%d,%c]", {2, 4, 3, static_cast<long long>(cp437("═")[0])});
  EXPECT_EQ(row_text(l, 2), "    " + cp437("═══"));
}

TEST(Layout, NewlineStartsNextRowAndCp437Passes) {
  Layout l;
  l.raw(cp437("Zurück") + "\n" + cp437("  ändern"));
  EXPECT_EQ(row_text(l, 0), cp437("Zurück"));
  EXPECT_EQ(row_text(l, 1), cp437("  ändern"));
}

TEST(Layout, Fields) {
  std::string name;
  std::int16_t count = 0;
  FieldBind text{&name, text_routines()};
  FieldBind number{&count, int16_routines()};
  Layout l;
  l.print("@p[0,2]Name @f[@[10,#]]@p[1,2]@fd[##.##]@p[2,0]@fd2[###]@p[3,0]@fpd2[####]",
          {text, number, std::string("prompt 1"), number, std::string("prompt 2"),
           std::string("(0,999)"), number, std::string("p"), Datum{std::any(7)}});
  const auto& f = l.fields();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].row, 0);
  EXPECT_EQ(f[0].col, 7);
  EXPECT_EQ(f[0].width(), 10);
  EXPECT_EQ(std::get<std::string*>(f[0].var), &name);
  EXPECT_EQ(f[1].picture, "##.##");
  EXPECT_EQ(f[1].width(), 4);
  EXPECT_EQ(f[1].column_of(2), 5);  // the point is literal
  EXPECT_EQ(f[1].prompt, "prompt 1");
  EXPECT_EQ(f[2].range, "(0,999)");
  EXPECT_FALSE(f[2].is_protected);
  EXPECT_TRUE(f[3].is_protected);
  EXPECT_EQ(std::any_cast<int>(f[3].data), 7);
  // The picture's literals show in the layout; input positions are blank.
  EXPECT_EQ(row_text(l, 1), "    .");
}

struct ErrorCase {
  const char* name;
  const char* format;
  std::vector<LayoutArg> args;
  int number;
  int offset;
};

class LayoutErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LayoutErrors, StopWithTheKitsText) {
  const auto& c = GetParam();
  Layout l;
  try {
    l.print(c.format, c.args);
    FAIL() << "no stop";
  } catch (const FatalStop& e) {
    EXPECT_EQ(std::string(e.what()),
              "C-scape: Error Number " + std::to_string(c.number) + " in menu_Printf() " +
                  std::to_string(c.offset) + ".");
  }
}

FieldBind any_field() { return FieldBind{}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutErrors,
    testing::Values(
        ErrorCase{"UnknownCode", "ab@q", {}, layout_error::kUnknownCode, 3},
        ErrorCase{"UnclosedPosition", "@p[1,2", {}, layout_error::kMissingBracket, 6},
        ErrorCase{"LetterAsNumber", "@p[x]", {}, layout_error::kBadNumber, 3},
        ErrorCase{"MissingAttribute", "@c[%c]", {}, layout_error::kMissingArgument, 5},
        ErrorCase{"FieldWithoutBinding", "@f[###]", {}, layout_error::kMissingArgument, 7},
        ErrorCase{"TextForField", "@f[###]", {std::string("x")}, layout_error::kWrongArgument, 7},
        ErrorCase{"PromptMissing", "@fd[#]", {any_field()}, layout_error::kMissingArgument, 6},
        ErrorCase{"IntForString", "%s", {5}, layout_error::kWrongArgument, 2},
        ErrorCase{"UnknownConversion", "%q", {5}, layout_error::kBadConversion, 1},
        ErrorCase{"RowTooLarge", "@p[1000]", {}, layout_error::kTooLarge, 8},
        ErrorCase{"HugeRepeat", "@[99999,#]", {}, layout_error::kTooLarge, 7},
        ErrorCase{"AttributeAbove255", "@c[256]", {}, layout_error::kTooLarge, 6},
        ErrorCase{"PictureWithoutInput", "@f[..]", {any_field()}, layout_error::kEmptyPicture, 6},
        ErrorCase{"UnclosedPicture", "@f[##", {any_field()}, layout_error::kMissingBracket, 5},
        ErrorCase{"ArgumentLeftOver", "abc", {1}, layout_error::kWrongArgument, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, RawTextHasNoConversionsAndNoArguments) {
  Layout l;
  l.raw("100% @c[30]x");
  EXPECT_EQ(row_text(l, 0), "100% x");
  EXPECT_EQ(l.at(0, 5).attr, 30);
  Layout m;
  EXPECT_THROW(m.raw("@f[#]"), FatalStop);
}

TEST(Layout, HelpTextLinksBecomeFields) {
  Layout l;
  l.raw_with_links("@c[23]See @12[Kanaalinvoer] or @x @5[] 1@@ @p[2]@7[Band]@3[open");
  ASSERT_EQ(l.fields().size(), 2u);
  const Field& a = l.fields()[0];
  EXPECT_EQ(a.row, 0);
  EXPECT_EQ(a.col, 4);
  EXPECT_EQ(a.record, "Kanaalinvoer");
  EXPECT_EQ(a.user, 12);
  EXPECT_FALSE(a.is_protected);
  const Field& b = l.fields()[1];
  EXPECT_EQ(b.row, 2);
  EXPECT_EQ(b.col, 0);
  EXPECT_EQ(b.record, "Band");
  EXPECT_EQ(b.user, 7);
  EXPECT_EQ(row_text(l, 0), "See Kanaalinvoer or @x  1@");
  EXPECT_EQ(row_text(l, 2), "Band@3[open");
  EXPECT_EQ(l.at(0, 0).attr, 23);
  // The layout codes keep their meaning and their faults.
  Layout bad;
  EXPECT_THROW(bad.raw_with_links("@c[x]"), FatalStop);
}

TEST(Layout, PrintAfterCloseStops) {
  Layout l;
  l.close();
  EXPECT_THROW(l.print("x"), FatalStop);
}

}  // namespace
}  // namespace vsk
