// The help file reader on any bytes: index, lookups and lazy text loading.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "screens/base/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string file(reinterpret_cast<const char*>(bytes), size);
  vsk::HelpFile help;
  if (vsk::load_help_index(help, std::make_unique<std::istringstream>(file), 300) != 0) return 0;
  // Texts asked for in a jumbled order, as links and F1 would ask.
  for (int chapter = 0; chapter <= help.index.max_chapter + 1 && chapter < 40; ++chapter) {
    for (int paragraph = -1; paragraph <= help.index.max_paragraph + 1 && paragraph < 40; ++paragraph) {
      int number = vsk::help_text_number(help.index, chapter, paragraph);
      if (number == 0) continue;
      if (vsk::load_help_text(help, number) == 0) {
        if (help.loaded.number != number) std::abort();
        if (help.loaded.body.size() >= 300) std::abort();
      }
    }
  }
  for (int number : {7, 1, 3, 2, 1000, 1})
    if (vsk::load_help_text(help, number) == 0 && help.loaded.number != number) std::abort();
  return 0;
}
