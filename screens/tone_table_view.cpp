#include "screens/tone_table_view.h"

#include <fstream>

#include "formats/data_folders.h"
#include "kit/boxes.h"
#include "model/cp437.h"

namespace vsk {

ToneTableFile tone_table_for(int tone_system) {
  switch (tone_system) {
    case 0: return {"helpz1.txt", "  ZVEI I   "};
    case 2: return {"helpc.txt", "   CCIR    "};
    default: return {"helpz2.txt", "  ZVEI II  "};
  }
}

void show_tone_table(ShellContext& shell, int current_field) {
  const ToneTableFile t = tone_table_for(shell.data.options.tone_system);
  std::ifstream in;
  if (auto path = find_data_file(t.name, shell.folders)) in.open(*path, std::ios::binary);
  if (!in.is_open()) {
    shell_notice(shell, cp437("       Tontabelle kann nicht göffnet werden !        "));
    return;
  }
  std::string text(tone_table_limit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // Read as text: line ends become '\n'.
  std::string lines;
  for (char c : text)
    if (c != '\r') lines += c;
  text_popup(shell.screen, t.title, lines, -1, current_field % 2 == 0 ? 50 : 10, 15, 20,
             shell.attr(pal::current_field), 0);
}

}  // namespace vsk
