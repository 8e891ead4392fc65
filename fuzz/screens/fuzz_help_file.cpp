// The help file reader on any bytes, with the program's body limit: index,
// lookups and lazy text loading, and the help window on the texts it finds
// (links followed, one step back).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "kit/fatal.h"
#include "kit/memory_terminal.h"
#include "screens/base/help_file.h"
#include "screens/help_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string file(reinterpret_cast<const char*>(bytes), size);
  vsk::HelpFile help;
  if (vsk::load_help_index(help, std::make_unique<std::istringstream>(file), vsk::kHelpBodyLimit) != 0) return 0;
  // A small screen keeps each window cheap; the window scrolls to its links.
  vsk::MemoryTerminal term(10, 40);
  vsk::Screen screen(term);
  // The window on the first text F1 can show (the layout parser has its own
  // target; this one follows links and goes back).
  bool window_shown = false;
  // Texts asked for in a jumbled order, as links and F1 would ask.
  for (int chapter = 0; chapter <= help.index.max_chapter + 1 && chapter < 40; ++chapter) {
    for (int paragraph = -1; paragraph <= help.index.max_paragraph + 1 && paragraph < 40; ++paragraph) {
      int number = vsk::help_text_number(help.index, chapter, paragraph);
      if (number == 0) continue;
      if (vsk::load_help_text(help, number) == 0) {
        if (help.loaded.number != number) std::abort();
        if (help.loaded.body.size() >= vsk::kHelpBodyLimit) std::abort();
      }
      if (window_shown) continue;
      window_shown = true;
      // A layout error in a body is the kit's fatal stop; a window left open
      // when the keys run out is the script's end.
      term.push_keys({vsk::keys::kDown, vsk::keys::kEnter, vsk::keys::kEnd, vsk::keys::kEnter, vsk::keys::kBackspace,
                      vsk::keys::kBackspace, vsk::keys::kEsc});
      try {
        (void)vsk::show_help(screen, help, chapter, paragraph);
      } catch (const vsk::FatalStop&) {
      } catch (const vsk::ScriptExhausted&) {
      }
      while (term.keys_left() > 0) (void)term.read_key();
    }
  }
  for (int number : {7, 1, 3, 2, 1000, 1})
    if (vsk::load_help_text(help, number) == 0 && help.loaded.number != number) std::abort();
  return 0;
}
