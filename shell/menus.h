#pragma once
// The menu tree (main, Edit and File menus), the question before leaving and
// the question before another band is chosen.
#include <memory>

#include "kit/menu.h"
#include "shell/shell_context.h"

namespace vsk {

inline constexpr int main_menu_leave = 5;

// A fresh tree; the actions start the screens of `shell.screens`.
std::shared_ptr<Menu> build_menu_tree(ShellContext& shell);

// Runs the main menu until the user confirms leaving.
void run_main_menu_loop(ShellContext& shell);

// Edit item 5: asks, and on "Verder" clears image_current and opens the band screen.
void band_question(ShellContext& shell);

// The question before leaving; true for " ja ".
bool leave_question(ShellContext& shell);

}  // namespace vsk
