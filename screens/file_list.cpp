// The F10 list of the file-name field.
#include <algorithm>

#include "kit/error_signal.h"
#include "kit/menu.h"
#include "platform/station_files.h"
#include "screens/file_screens.h"
#include "screens/form_context.h"

namespace vsk {
namespace {

constexpr int list_row = 10;
constexpr int list_col = 47;
constexpr int list_rows_max = 5;

std::string trimmed_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string choose_station_file(ShellContext& shell, int station) {
  std::vector<std::string> names = station_file_names(shell.stations->folder(station));
  // An empty station still shows one line, blank.
  if (names.empty()) names.emplace_back();
  Menu m;
  m.title = std::string(file_texts::list_title);
  m.help_chapter = form_number::files;
  // One text for the list: the lines are names, not items with help of their own.
  m.help_paragraph = file_list_help_paragraph;
  m.item_attr = shell.attr(pal::choice_box);
  m.current_attr = shell.attr(pal::current_field);
  m.border_attr = shell.attr(pal::choice_box);
  m.page_rows = std::min(static_cast<int>(names.size()), list_rows_max);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string line = names[i];
    line.resize(kStationNameWidth, ' ');
    m.items.push_back({line, "", nullptr, nullptr, static_cast<int>(i) + 1});
  }
  const int chosen = run_menu(shell.screen, m, list_row, list_col, static_cast<int>(kStationNameWidth));
  if (chosen == 0) return std::string(11, ' ');
  return trimmed_right(m.items[static_cast<std::size_t>(chosen - 1)].text);
}

}  // namespace vsk
