#pragma once
// The help file: an index of (chapter, paragraph) → text number, and texts
// found lazily by their ".n" markers. The file stays open while the program runs.
#include <cstddef>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screens/base/palette.h"

namespace vsk {

inline constexpr std::size_t kHelpBodyLimit = 5000;
// Lines are read in pieces of at most this many characters.
inline constexpr std::size_t kHelpLineMax = 99;
// Largest index table accepted; a larger one counts as running out of memory.
inline constexpr std::size_t kHelpIndexMaxCells = 65536;

// Chapters 1..max_chapter by paragraphs 0..max_paragraph; 0 where the index names no text.
struct HelpIndex {
  int max_chapter = 0;
  int max_paragraph = 0;
  std::vector<int> cells;
};

struct HelpText {
  int number = 0;  // 0: nothing loaded
  std::string title;  // with its line end as a single '\n'
  std::string body;   // line ends as single '\n'
};

struct HelpFile {
  std::unique_ptr<std::istream> stream;
  std::size_t body_limit = kHelpBodyLimit;
  HelpIndex index;
  std::map<int, std::streamoff> markers;  // text number → offset of its marker line
  std::streamoff scan_pos = 0;            // where the search for further markers goes on
  bool scan_done = false;
  HelpText loaded;
  HelpColours colours;  // of the help window
};

// Reads the index from the stream; 0 on success, -1 when there is no "%%"
// line, the index is not closed by a second one, or the table is too large.
// Without colours the window shows in 0x07, 0x0F, 0x70 and 0x07.
int load_help_index(HelpFile& help, std::unique_ptr<std::istream> stream,
                    std::size_t body_limit = kHelpBodyLimit, const HelpColours& colours = {});

// The text number for F1 in a chapter and paragraph (paragraph 0 as the
// fall-back); 0 when there is no help.
int help_text_number(const HelpIndex& index, int chapter, int paragraph);

// Makes text `number` the loaded one; 0 on success, -1 when its marker is not in the file.
int load_help_text(HelpFile& help, int number);

// Parses an index line "chapter,paragraph:text"; false when it is not one.
bool parse_help_index_line(const std::string& line, int& chapter, int& paragraph, int& text);

}  // namespace vsk
