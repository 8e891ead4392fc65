#pragma once
// The menu tree (main, Edit and File menus), the question before leaving and
// the question before another band is chosen.
#include <memory>

#include "kit/menu.h"
#include "shell/screen_table.h"

namespace vsk {

inline constexpr int kMainMenuLeave = 5;

// A fresh tree; the actions start the screens of `screens`, which must
// outlive it.
std::shared_ptr<Menu> build_menu_tree(ShellContext& shell, const ShellScreens& screens);

// Runs the main menu until the user confirms leaving.
void run_main_menu_loop(ShellContext& shell, const ShellScreens& screens);

// Edit item 5: asks, and on "Verder" clears image_current and opens the band screen.
void band_question(ShellContext& shell, const ShellScreens& screens);

// The question before leaving; true for " ja ".
bool leave_question(ShellContext& shell);

// Thrown when the user confirms leaving on a screen other than the main menu
// (Ctrl-C); start-up catches it and ends the program in order.
struct LeaveRequested {};

// Ctrl-C on any screen: the leave question over what is on show. " ja "
// throws LeaveRequested; "nee" puts the screen, the bars and the cursor back
// as they were, and the screen goes on waiting for its key.
void leave_question_anywhere(ShellContext& shell);

}  // namespace vsk
