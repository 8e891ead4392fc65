#pragma once
// F1: the help text of a chapter and paragraph.
#include <string>
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

// Shows the text for F1 in a scrolling pop-up; false when there is none.
bool show_help(ShellContext& shell, int chapter, int paragraph);

// A help body as plain text: links show their text, layout codes vanish.
std::string help_plain_text(std::string_view body);

}  // namespace vsk
