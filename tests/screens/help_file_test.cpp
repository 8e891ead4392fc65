// The help file: the index looked up and refused, and texts cut into pieces
// the window can show.
#include "screens/base/help_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vsk {
namespace {

std::unique_ptr<std::istream> text_stream(const std::string& s) { return std::make_unique<std::istringstream>(s); }

const std::string kSample =
    "preamble, not read\r\n"
    "%% index\r\n"
    "5,0:1\r\n"
    "5,2:2\r\n"
    "4,1:3\r\n"
    "0,1:2\r\n"          // chapter below 1
    "4,-1:2\r\n"         // paragraph below 0
    "garbage\r\n"
    "7,3\r\n"            // no text number
    "4,2:9\r\n"
    "4,2:0\r\n"          // a later line clears the cell
    "4,3:-1\r\n"         // a text that cannot exist
    "%%\r\n"
    "ignored before the first text\r\n"
    ".1\r\n"
    "Hoofdmenu\r\n"
    "Line one\r\n"
    "Line two @3[Edit]\r\n"
    ".2\r\n"
    "Second\r\n"
    "Body 2\r\n"
    ".3\r\n"
    "Third\r\n"
    "Body 3\r\n";

struct LookupCase {
  int chapter, paragraph, text;
};

TEST(HelpIndex, LooksUpWithParagraphZeroAsFallback) {
  HelpFile help;
  ASSERT_EQ(load_help_index(help, text_stream(kSample)), 0);
  EXPECT_EQ(help.index.max_chapter, 5);
  EXPECT_EQ(help.index.max_paragraph, 3);
  const LookupCase cases[] = {
      {5, 0, 1}, {5, 2, 2},
      {5, 1, 1},   // empty cell → paragraph 0
      {5, 3, 1},   // above the largest paragraph
      {5, -4, 1},  // below 1
      {4, 1, 3},
      {4, 2, 0},   // chapter 4 has no general text
      {3, 0, 0},   // chapter without lines
      {0, 1, 0},   // the ignored line
      {6, 0, 0},   // above the largest chapter
      {7, 3, 0},   // the line without a text number
      {4, 2, 0},   // cleared: chapter 4's general text, which is none
      {4, 3, -1},  // named, and no text can be loaded for it
  };
  for (const auto& c : cases)
    EXPECT_EQ(help_text_number(help.index, c.chapter, c.paragraph), c.text)
        << "chapter " << c.chapter << " paragraph " << c.paragraph;
}

TEST(HelpIndex, FailsWithoutOpeningOrClosingLine) {
  const std::string files[] = {
      "",
      "5,0:1\r\n.1\r\nTitle\r\n",
      "%%\r\n5,0:1\r\n.1\r\nTitle\r\n",
      "% not a start\r\n5,0:1\r\n%%\r\n",
  };
  for (const auto& f : files) {
    HelpFile help;
    EXPECT_EQ(load_help_index(help, text_stream(f)), -1) << f;
  }
}

TEST(HelpIndex, RefusesATableTooLargeToHold) {
  HelpFile help;
  EXPECT_EQ(load_help_index(help, text_stream("%%\r\n2000000000,2000000000:1\r\n%%\r\n")), -1);
  EXPECT_EQ(load_help_index(help, text_stream("%%\r\n256,255:1\r\n%%\r\n")), 0);
}

TEST(HelpIndex, ParsesLinesAsScanfWould) {
  struct Case {
    const char* line;
    bool ok;
    int c, p, t;
  } cases[] = {
      {"5,1:12\r\n", true, 5, 1, 12},
      {" 5, 1: 12", true, 5, 1, 12},
      {"5 ,1:12", false, 0, 0, 0},
      {"+3,-2:7", true, 3, -2, 7},
      {"99999999999,1:2", true, 2147483647, 1, 2},
      {"5;1:12", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int ch = 0, pa = 0, te = 0;
    ASSERT_EQ(parse_help_index_line(c.line, ch, pa, te), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ((std::tuple{ch, pa, te}), (std::tuple{c.c, c.p, c.t})) << c.line;
    }
  }
}

TEST(HelpText, LoadsTitleAndBodyWithSingleLineFeeds) {
  HelpFile help;
  ASSERT_EQ(load_help_index(help, text_stream(kSample)), 0);
  ASSERT_EQ(load_help_text(help, 1), 0);
  EXPECT_EQ(help.loaded.number, 1);
  EXPECT_EQ(help.loaded.title, "Hoofdmenu\n");
  EXPECT_EQ(help.loaded.body, "Line one\nLine two @3[Edit]\n");
  ASSERT_EQ(load_help_text(help, 3), 0);
  EXPECT_EQ(help.loaded.body, "Body 3\n");
  ASSERT_EQ(load_help_text(help, 2), 0);  // backwards, from the markers noted on the way
  EXPECT_EQ(help.loaded.title, "Second\n");
  EXPECT_EQ(load_help_text(help, 4), -1);
  EXPECT_EQ(load_help_text(help, 0), -1);
  EXPECT_EQ(help.loaded.number, 2);  // a failed load keeps the text shown
}

TEST(HelpText, FindsPositionsLazily) {
  HelpFile help;
  ASSERT_EQ(load_help_index(help, text_stream(kSample)), 0);
  EXPECT_EQ(help.markers.size(), 1u);  // only up to the first text
  ASSERT_EQ(load_help_text(help, 2), 0);
  EXPECT_EQ(help.markers.size(), 2u);
  EXPECT_FALSE(help.scan_done);
  EXPECT_EQ(load_help_text(help, 9), -1);
  EXPECT_EQ(help.markers.size(), 3u);
  EXPECT_TRUE(help.scan_done);
}

// Body lines of 98 characters plus CR LF: 100 bytes each as they stand in the file.
std::string long_text(int lines) {
  std::string s = "%%\r\n1,0:1\r\n%%\r\n.1\r\nTitle\r\n";
  for (int i = 0; i < lines; ++i) s += std::string(97, static_cast<char>('a' + i % 26)) + "\r\n";
  return s + ".2\r\nNext\r\nx\r\n";
}

TEST(HelpText, CutsTheBodyBelowTheLimitCountingCrLf) {
  // 97 chars + CR LF = 99 bytes, one piece per line.
  struct Case {
    int lines;
    std::size_t limit;
    std::size_t kept_lines;
  } cases[] = {
      {50, 5000, 50},  // 4950 bytes stay below 5000
      {51, 5000, 50},  // the 51st would reach 5049
      {60, 5000, 50},
      {10, 990, 9},    // exactly the limit is too much
      {10, 991, 10},
  };
  for (const auto& c : cases) {
    HelpFile help;
    ASSERT_EQ(load_help_index(help, text_stream(long_text(c.lines)), c.limit), 0);
    ASSERT_EQ(load_help_text(help, 1), 0);
    EXPECT_EQ(help.loaded.body.size(), c.kept_lines * 98) << c.lines << " lines, limit " << c.limit;
    ASSERT_EQ(load_help_text(help, 2), 0);  // the cut text does not hide the next
    EXPECT_EQ(help.loaded.body, "x\n");
  }
}

TEST(HelpText, SplitsLongLinesIntoPiecesOf99) {
  std::string line(150, 'z');
  HelpFile help;
  ASSERT_EQ(load_help_index(help, text_stream("%%\r\n%%\r\n.1\r\nT\r\n" + line + "\r\n.2\r\nU\r\n")), 0);
  ASSERT_EQ(load_help_text(help, 1), 0);
  EXPECT_EQ(help.loaded.body, line + "\n");
  // A piece that starts with '.' inside a long line counts as a marker, as the file is read.
  HelpFile h2;
  ASSERT_EQ(load_help_index(h2, text_stream("%%\r\n%%\r\n.1\r\nT\r\n" + std::string(99, 'y') + ".5 tail\r\nFive\r\n")), 0);
  ASSERT_EQ(load_help_text(h2, 5), 0);
  EXPECT_EQ(h2.loaded.title, "Five\n");
}

}  // namespace
}  // namespace vsk
