#include "screens/tone_table_view.h"

#include "formats/data_folders.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "model/tone_systems.h"
#include "platform/file_read.h"
#include "screens/base/bar_text.h"

namespace vsk {

ToneTableFile tone_table_for(int tone_system) {
  const bool known = tone_system >= 0 && tone_system < kToneSystemCount;
  const ToneSystem& t = kToneSystems[static_cast<std::size_t>(known ? tone_system : 1)];
  return {t.tone_table, centre_text(t.digits_of, 11)};
}

void show_tone_table(ShellContext& shell, int current_field) {
  const ToneTableFile t = tone_table_for(shell.data.options.tone_system);
  std::string text;
  const auto path = find_data_file(t.name, shell.folders);
  if (!path || !read_file(*path, kToneTableLimit, text).ok()) {
    shell_notice(shell, cp437("       Tontabelle kann nicht göffnet werden !        "));
    return;
  }
  // Read as text: line ends become '\n'.
  std::string lines;
  for (char c : text)
    if (c != '\r') lines += c;
  text_popup(shell.screen, t.title, lines, -1, current_field % 2 == 0 ? 50 : 10, 15, 20,
             shell.attr(pal::kCurrentField), 0);
}

}  // namespace vsk
