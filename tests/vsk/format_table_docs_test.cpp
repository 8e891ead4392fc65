// The table of file formats against what the user reads of it: vsk --help,
// the manual's FILE FORMATS and the bash completion's extensions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "formats/file_formats.h"
#include "run_vsk.h"

namespace vsk {
namespace {

using Groups = std::set<std::set<std::string>>;

std::filesystem::path source_file(const char* name) { return test::source_data().parent_path() / name; }

// Each format's extensions without the dot.
Groups table_groups() {
  Groups groups;
  for (const FileFormat& f : file_formats()) {
    std::set<std::string> exts;
    for (const std::string_view e : f.extensions)
      if (!e.empty()) exts.insert(std::string(e.substr(1)));
    groups.insert(exts);
  }
  return groups;
}

std::set<std::string> words_of(const std::string& text, const std::regex& word) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1]);
  return found;
}

TEST(FormatTable, HelpListsEachFormatWithItsExtensions) {
  const auto r = test::run_vsk({"--help"});
  ASSERT_EQ(r.status, 0);
  for (const FileFormat& f : file_formats()) {
    SCOPED_TRACE(std::string(f.name));
    const std::regex line("\n  " + std::string(f.name) + " +" + extensions_text(f, " ") + " +" + std::string(f.what) +
                          "\n");
    EXPECT_TRUE(std::regex_search(r.out, line)) << r.out;
  }
}

// Each tag of the manual's FILE FORMATS list names the extensions of one
// format, and every format has its tag.
TEST(FormatTable, ManualListsTheFormatsOfTheTable) {
  const std::string page = test::slurp(source_file("man/vsk.1"));
  const auto start = page.find("\n.SH FILE FORMATS\n");
  ASSERT_NE(start, std::string::npos);
  const std::string section = page.substr(start + 1, page.find("\n.SH ", start + 1) - start);
  Groups tags;
  const std::regex tag("\n\\.TP\n(\\.BR? [^\n]*)\n");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), tag); it != std::sregex_iterator(); ++it)
    tags.insert(words_of((*it)[1], std::regex("(?:^|[ \"])\\.([a-z0-9]+)")));
  EXPECT_EQ(tags, table_groups());
}

// The completion keeps the extensions of each format in one place, which
// every file it offers comes from.
TEST(FormatTable, CompletionOffersTheExtensionsOfTheTable) {
  const std::string completion = test::slurp(source_file("packaging/vsk.bash-completion"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(completion, m, std::regex("local -A format_exts=\\(([^)]*)\\)")));
  const std::string entries = m[1];
  Groups groups;
  const std::regex entry("\\[[a-z]+\\]=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(entries.begin(), entries.end(), entry); it != std::sregex_iterator(); ++it)
    groups.insert(words_of(" " + std::string((*it)[1]) + " ", std::regex(" ([a-z0-9]+)(?= )")));
  EXPECT_EQ(groups, table_groups());
  // No extension of a format is written out anywhere else.
  std::set<std::string> extensions;
  for (const auto& g : table_groups()) extensions.insert(g.begin(), g.end());
  const std::regex call("_vsk_files ([^;\n]*)");
  for (auto it = std::sregex_iterator(completion.begin(), completion.end(), call); it != std::sregex_iterator(); ++it)
    for (const std::string& word : words_of(" " + std::string((*it)[1]) + " ", std::regex(" ([^ ]+)(?= )")))
      EXPECT_FALSE(extensions.contains(word)) << (*it)[0];
}

}  // namespace
}  // namespace vsk
