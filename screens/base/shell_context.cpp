#include "screens/base/shell_context.h"

#include "kit/boxes.h"

namespace vsk {

void shell_bars(ShellContext& shell, std::string_view first, std::string_view second, int mode) {
  set_bars(shell.terminal(), shell.palette, shell.bars, first, second, mode);
}

void shell_message(ShellContext& shell, std::string_view cp437_text) {
  message_box(shell.screen, cp437_text, -1, -1, -1, 50, shell.attr(pal::kMessageBox));
  shell.terminal().flush();
}

void shell_notice(ShellContext& shell, std::string_view cp437_text) {
  // Only a key pressed once the box shows may answer it.
  shell.terminal().discard_typed_keys();
  shell_message(shell, cp437_text);
  shell.terminal().read_key();
  message_box(shell.screen, "");
  shell.terminal().flush();
}

int shell_choice(ShellContext& shell, std::string_view title, std::string_view choices, int row, int col,
                 int height, int width, int help_chapter) {
  for (;;) {
    int chosen = choice_box(shell.screen, title, choices, row, col, height, width, shell.attr(pal::kChoiceBox),
                            help_chapter);
    if (chosen != 0) return chosen;
  }
}

void not_available(ShellContext& shell) { shell_notice(shell, kNotAvailableText); }

}  // namespace vsk
