#include "screens/base/help_popup.h"

#include <cctype>

#include "kit/boxes.h"

namespace vsk {

std::string help_plain_text(std::string_view body) {
  std::string out;
  std::size_t i = 0;
  while (i < body.size()) {
    char c = body[i];
    if (c != '@' || i + 1 >= body.size()) {
      out += c;
      ++i;
      continue;
    }
    char next = body[i + 1];
    if (next == '@') {
      out += '@';
      i += 2;
      continue;
    }
    // "@12[text]" a link, "@c[..]" / "@p[..]" / "@[..]" a code.
    std::size_t j = i + 1;
    while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j;
    bool link = j > i + 1;
    if (!link && j < body.size() && (body[j] == 'c' || body[j] == 'p')) ++j;
    auto close = body.find(']', j);
    if (j >= body.size() || body[j] != '[' || close == std::string_view::npos) {
      out += c;
      ++i;
      continue;
    }
    if (link) out += body.substr(j + 1, close - j - 1);
    i = close + 1;
  }
  return out;
}

bool show_help(ShellContext& shell, int chapter, int paragraph) {
  int number = help_text_number(shell.help.index, chapter, paragraph);
  if (number == 0 || load_help_text(shell.help, number) != 0) return false;
  std::string title = shell.help.loaded.title;
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  text_popup(shell.screen, title, help_plain_text(shell.help.loaded.body), 1, 1, shell.terminal().rows() - 6, 78,
             shell.attr(pal::help_text), 0);
  return true;
}

}  // namespace vsk
