#include "screens/base/form_window.h"

#include <optional>

#include "kit/display.h"

namespace vsk {
namespace {

void dress(ShellContext& shell, Editor& e, const FormWindow& w) {
  const bool choice = w.colours == FormColours::choice_box;
  const std::uint8_t frame = shell.attr(choice ? pal::kChoiceBox : pal::kBorder);
  if (choice) e.set_attributes(frame, frame, shell.attr(pal::kCurrentField));
  else e.set_attributes(shell.attr(pal::kField), shell.attr(pal::kText), shell.attr(pal::kCurrentField));
  e.set_position(w.row, w.col);
  e.set_size(w.height, w.width);
  if (w.framed) e.set_border(single_border(), frame);
  if (!w.title.empty()) e.set_title(w.title);
  if (w.prompt_line) e.set_prompt_line(w.prompt_line->row, w.prompt_line->col, w.prompt_line->width, frame);
  e.set_help_chapter(w.number);
}

}  // namespace

int run_form_window(ShellContext& shell, Layout layout, const FormWindow& window, const BeforeForm& before,
                    const AfterForm& after) {
  if (!layout.closed()) layout.close();
  Editor e(shell.screen, std::move(layout));
  dress(shell, e, window);
  if (before) before(e);
  if (window.help_bar) shell_bars(shell, window.help_bar->first, window.help_bar->second, 0);
  e.save_area();
  int result = 0;
  {
    std::optional<EditingCursor> cursor;
    if (window.editing_cursor) cursor.emplace(e.terminal());
    result = e.run();
  }
  if (after) after(e, result);
  e.restore_area();
  return result;
}

}  // namespace vsk
