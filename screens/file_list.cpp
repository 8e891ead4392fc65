// The F10 list of the file-name field.
#include <algorithm>

#include "kit/error_signal.h"
#include "kit/menu.h"
#include "platform/station_files.h"
#include "screens/file_screens.h"
#include "screens/form_context.h"

namespace vsk {
namespace {

constexpr int kListRow = 10;
constexpr int kListCol = 47;
constexpr int kListRowsMax = 5;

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
  m.title = std::string(file_texts::kListTitle);
  m.help_chapter = form_number::kFiles;
  // One text for the list: the lines are names, not items with help of their own.
  m.help_paragraph = kFileListHelpParagraph;
  m.item_attr = shell.attr(pal::kChoiceBox);
  m.current_attr = shell.attr(pal::kCurrentField);
  m.border_attr = shell.attr(pal::kChoiceBox);
  m.page_rows = std::min(static_cast<int>(names.size()), kListRowsMax);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string line = names[i];
    line.resize(kStationNameWidth, ' ');
    m.items.push_back({line, "", nullptr, nullptr, static_cast<int>(i) + 1});
  }
  const int chosen = run_menu(shell.screen, m, kListRow, kListCol, static_cast<int>(kStationNameWidth));
  if (chosen == 0) return std::string(11, ' ');
  return trimmed_right(m.items[static_cast<std::size_t>(chosen - 1)].text);
}

}  // namespace vsk
