// The shipped help file: its bytes, every text in the window of a 25-line
// screen, the links, and the road of a job from the main menu's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "kit/fatal.h"
#include "model/cp437.h"
#include "screens/help_window.h"
#include "support/fs_faults.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

constexpr int kWindowWidth = 78;   // 80 columns less the border
constexpr int kWindowHeight = 19;  // 25 rows less the help bar and the border

std::string shipped_bytes() { return test::read_bytes(test::source_data() / "help.txt"); }

HelpFile shipped() {
  HelpFile help;
  auto file = std::make_unique<std::ifstream>(test::source_data() / "help.txt", std::ios::binary);
  EXPECT_EQ(load_help_index(help, std::move(file)), 0);
  return help;
}

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// The texts after the index: number → title and body lines, in file order.
struct FileText {
  int number;
  std::string title;
  std::vector<std::string> body;
};
std::vector<FileText> texts_of(const std::string& bytes) {
  std::vector<FileText> texts;
  int percents = 0;
  for (const auto& l : lines_of(bytes)) {
    if (percents < 2) {
      if (l.rfind("%%", 0) == 0) ++percents;
      continue;
    }
    if (!l.empty() && l[0] == '.') {
      texts.push_back({std::atoi(l.c_str() + 1), {}, {}});
      EXPECT_TRUE(l.size() > 1 && std::all_of(l.begin() + 1, l.end(), ::isdigit)) << "not a text marker: " << l;
    } else if (!texts.empty() && texts.back().title.empty() && texts.back().body.empty()) {
      texts.back().title = l;
    } else if (!texts.empty()) {
      texts.back().body.push_back(l);
    }
  }
  return texts;
}

int text_of(const HelpFile& help, int chapter, int paragraph) {
  return help_text_number(help.index, chapter, paragraph);
}

TEST(ShippedHelp, IsCodePage437WithCrLfLines) {
  const std::string bytes = shipped_bytes();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line feed without CR at byte " << i;
    }
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a CR alone at byte " << i;
    }
  }
  // Every byte above 127 is one of the letters and signs of the texts: a
  // UTF-8 file would bring lead bytes, which code page 437 shows as lines
  // and boxes.
  const std::string letters = cp437("äöüÄÖÜßéëïèê≤");
  std::set<unsigned char> foreign;
  for (unsigned char c : bytes)
    if (c >= 0x80 && letters.find(static_cast<char>(c)) == std::string::npos) foreign.insert(c);
  EXPECT_TRUE(foreign.empty()) << "bytes outside the texts' letters, first " << int(*foreign.begin());
  for (unsigned char c : bytes) EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "control byte " << int(c);
  // Read as code page 437 the labels are those of the screens.
  const std::string text = cp437_to_utf8(bytes);
  for (const char* label : {"LS-Öffnungszeit", "Löschtonnr.", "beëindigen", "Gerätespezifische Optionen"})
    EXPECT_NE(text.find(label), std::string::npos) << label;
}

TEST(ShippedHelp, TextsStandInAscendingOrderWithATitleEach) {
  const auto texts = texts_of(shipped_bytes());
  ASSERT_GT(texts.size(), 13u);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_FALSE(texts[i].title.empty()) << texts[i].number;
    if (i > 0) {
      EXPECT_LT(texts[i - 1].number, texts[i].number);
    }
  }
}

TEST(ShippedHelp, EveryTextLaysOutInTheWindowAndItsLinksLeadToTexts) {
  HelpFile help = shipped();
  const auto texts = texts_of(shipped_bytes());
  for (const auto& t : texts) {
    ASSERT_EQ(load_help_text(help, t.number), 0) << t.number;
    const HelpText text = help.loaded;
    EXPECT_EQ(text.title, t.title + "\n");
    Layout layout;
    try {
      layout = help_layout(text, help.colours);
    } catch (const FatalStop& e) {
      ADD_FAILURE() << "text " << t.number << ": " << e.what();
      continue;
    }
    EXPECT_LE(layout.width(), kWindowWidth) << "text " << t.number;
    EXPECT_LE(layout.height(), kWindowHeight) << "text " << t.number;
    EXPECT_LE(static_cast<int>(t.title.size()), kWindowWidth) << "text " << t.number;
    // Nothing of the body is lost to the 5000-character limit.
    EXPECT_EQ(static_cast<int>(std::count(text.body.begin(), text.body.end(), '\n')),
              static_cast<int>(t.body.size()))
        << "text " << t.number;
    HelpFile other = shipped();
    for (const auto& link : layout.fields()) {
      EXPECT_EQ(load_help_text(other, link.user), 0) << "text " << t.number << " links to " << link.user;
      EXPECT_NE(link.user, t.number) << "text " << t.number << " links to itself";
    }
  }
}

TEST(ShippedHelp, EveryIndexLineNamesATextInTheFile) {
  HelpFile help = shipped();
  const auto& ix = help.index;
  for (int chapter = 1; chapter <= ix.max_chapter; ++chapter)
    for (int paragraph = 0; paragraph <= ix.max_paragraph; ++paragraph) {
      const int n = ix.cells[static_cast<std::size_t>((chapter - 1) * (ix.max_paragraph + 1) + paragraph)];
      if (n != 0) {
        EXPECT_EQ(load_help_text(help, n), 0) << chapter << "," << paragraph << ":" << n;
      }
    }
}

// Texts reachable from `from` by following at most `steps` links.
std::set<int> reachable(HelpFile& help, int from, int steps) {
  std::set<int> seen{from};
  std::vector<int> edge{from};
  for (int s = 0; s < steps; ++s) {
    std::vector<int> next;
    for (int n : edge) {
      if (load_help_text(help, n) != 0) continue;
      const Layout layout = help_layout(help.loaded, help.colours);
      for (const auto& link : layout.fields())
        if (seen.insert(link.user).second) next.push_back(link.user);
    }
    edge = next;
  }
  return seen;
}

// F1 in the main menu shows the text of the item under the cursor; from each
// of them, and from the menu's general text, a job's steps are a few links away.
TEST(ShippedHelp, TheMainMenusTextsLeadToEveryStepOfAJob) {
  HelpFile help = shipped();
  const std::map<std::string, int> steps = {
      {"band screen", text_of(help, 2, 0)},
      {"device options", text_of(help, 8, 0)},
      {"channel entry", text_of(help, 1, 0)},
      {"identification", text_of(help, 9, 0)},
      {"save", text_of(help, 10, 1)},
      {"burn, serial programmer", text_of(help, 6, 2)},
      {"read back, serial programmer", text_of(help, 6, 3)},
      {"burn, PS 852", text_of(help, 14, 2)},
      {"read back, PS 852", text_of(help, 14, 3)},
  };
  for (int item = 0; item <= 5; ++item) {
    const auto near = reachable(help, text_of(help, 5, item), 3);
    for (const auto& [step, number] : steps) {
      EXPECT_NE(number, 0) << step;
      EXPECT_TRUE(near.contains(number)) << "from main menu item " << item << ": " << step << " (text " << number
                                         << ") is more than three links away";
    }
  }
}

// A field's or an item's text shows alone; a link leads to the whole screen's.
TEST(ShippedHelp, EveryParagraphsTextLinksToItsChaptersGeneralText) {
  HelpFile help = shipped();
  const auto& ix = help.index;
  for (int chapter = 1; chapter <= ix.max_chapter; ++chapter) {
    const int general = text_of(help, chapter, 0);
    for (int paragraph = 1; paragraph <= ix.max_paragraph; ++paragraph) {
      const int n = ix.cells[static_cast<std::size_t>((chapter - 1) * (ix.max_paragraph + 1) + paragraph)];
      if (n == 0 || n == general) continue;
      ASSERT_EQ(load_help_text(help, n), 0);
      const Layout layout = help_layout(help.loaded, help.colours);
      const auto& links = layout.fields();
      EXPECT_TRUE(std::any_of(links.begin(), links.end(), [&](const Field& f) { return f.user == general; }))
          << chapter << "," << paragraph << " (text " << n << ") has no link to text " << general;
    }
  }
}

TEST(ShippedHelp, TheEpromItemOffersNoComparison) {
  HelpFile help = shipped();
  ASSERT_EQ(load_help_text(help, text_of(help, 5, 3)), 0);
  std::string text = help.loaded.title + help.loaded.body;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"vergelijk", "vergleich", "compar", "verify"})
    EXPECT_EQ(text.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace vsk
