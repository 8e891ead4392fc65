#include "shell/menus.h"

#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "screens/base/bar_text.h"
#include "screens/base/failure_box.h"

namespace vsk {
namespace {

void menu_bars(ShellContext& shell) { shell_bars(shell, bar_texts::kMenuFirst, bar_texts::kMenuSecond, 0); }

std::shared_ptr<Menu> new_menu(ShellContext& shell, std::string title, int chapter) {
  auto m = std::make_shared<Menu>();
  m->title = std::move(title);
  m->help_chapter = chapter;
  m->item_attr = shell.attr(pal::kMenuItem);
  m->current_attr = shell.attr(pal::kMenuCurrent);
  m->border_attr = shell.attr(pal::kMenuBorder);
  return m;
}

// Runs an action, then the menu help bar comes back.
std::function<void()> then_menu_bars(ShellContext& shell, std::function<void()> action) {
  return [&shell, action = std::move(action)] {
    action();
    menu_bars(shell);
  };
}

// An Edit-menu screen: the image no longer matches once a form opens.
std::function<void()> edit_screen(ShellContext& shell, const ShellScreen& screen) {
  return then_menu_bars(shell, [&shell, &screen] {
    shell.data.image_current = 0;
    screen(shell);
  });
}

// A File-menu screen runs under the file-screen help bar.
std::function<void()> file_screen(ShellContext& shell, std::function<void()> run) {
  return then_menu_bars(shell, [&shell, run = std::move(run)] {
    shell_bars(shell, bar_texts::kFileScreenFirst, "", 0);
    run();
  });
}

std::shared_ptr<Menu> edit_menu(ShellContext& shell, const ShellScreens& screens) {
  auto m = new_menu(shell, centre_text(" Edit Menu", 36), 4);
  m->items = {
      {" 1.Administratieve data           ", " Bewerken administratieve data    ", nullptr,
       edit_screen(shell, screens.admin_data), 1},
      {" 2.Identificatie                  ", " Bewerken identificatie gegevens   ", nullptr,
       edit_screen(shell, screens.identification), 2},
      {" 3.Apparaatgebonden opties        ", " Bewerken apparaatgeb. Opties  ", nullptr,
       edit_screen(shell, screens.device_options), 3},
      {" 4.Kanaalinvoer                   ", " Kanaalgegevens alle kanalen", nullptr,
       edit_screen(shell, screens.channel_entry), 4},
      {" 5.Freq.band                      ", " Freq.band uitkiezen  ", nullptr,
       then_menu_bars(shell, [&shell, &screens] { band_question(shell, screens); }), 5},
  };
  return m;
}

std::shared_ptr<Menu> file_menu(ShellContext& shell, const ShellScreens& screens) {
  auto m = new_menu(shell, " File Menu", 10);
  auto save = [&shell, &screens] {
    // A failed conversion has told the user why; there is nothing to save then.
    const ConversionResult converted = convert_to_eprom_format(shell.data, shell.folders, shell.feedback);
    show_conversion_failures(shell, converted);
    if (!converted.converted()) return;
    screens.save_screen(shell);
  };
  auto load = [&shell, &screens] {
    shell.data.image_current = 0;
    screens.load_screen(shell);
  };
  m->items = {
      {" 1. Data in file opslaan          ", " Data in file opslaan    ", nullptr, file_screen(shell, save), 1},
      {" 2. Data van file lezen           ", " Data van file lezen    ", nullptr, file_screen(shell, load), 2},
  };
  return m;
}

}  // namespace

std::shared_ptr<Menu> build_menu_tree(ShellContext& shell, const ShellScreens& screens) {
  auto m = new_menu(shell, centre_text(" Hoofdmenu", 36), 5);
  auto screen = [&shell](const ShellScreen& which) {
    return then_menu_bars(shell, [&shell, &which] { which(shell); });
  };
  m->items = {
      {" 1.Bewerken van de data           ", " Bewerken van parameters  ", edit_menu(shell, screens), nullptr, 1},
      {" 2.Gegevens afdrukken             ", " Aktuele gegevens afdrukken", nullptr, screen(screens.printing), 2},
      {" 3.EPROM functies                 ", " EPROM programmeren / lezen     ", nullptr,
       screen(screens.eprom_menu), 3},
      {" 4.File  Handling                 ", " Data op/van file zetten / lezen     ", file_menu(shell, screens), nullptr, 4},
      {" 5.Programma stoppen              ", " Terug naar DOS             ", nullptr, nullptr, kMainMenuLeave},
  };
  return m;
}

void band_question(ShellContext& shell, const ShellScreens& screens) {
  shell_bars(shell, bar_texts::kQuestionFirst, bar_texts::kQuestionSecond, 0);
  // The 62-character title widens the box (55) so that the whole warning shows.
  int chosen =
      shell_choice(shell, "Het kiezen van een andere band wist alle ingevoerde data......", "Terug \nVerder", 8, 6, 2, 55);
  if (chosen == 2) {
    shell.data.image_current = 0;
    screens.band_screen(shell);
  }
}

bool leave_question(ShellContext& shell) {
  shell_bars(shell, bar_texts::kLeaveFirst, bar_texts::kQuestionSecond, 0);
  return shell_choice(shell, "Wilt U het programma verlaten?    ", "nee \n ja ", 8, 16, 2, 40) == 2;
}

void leave_question_anywhere(ShellContext& shell) {
  Terminal& t = shell.terminal();
  const SavedArea screen = save_area(t, 0, 0, t.rows(), t.cols());
  const Bars bars = shell.bars;
  const int row = t.cursor_row(), col = t.cursor_col();
  const CursorShape shape = t.cursor_shape();
  if (leave_question(shell)) throw LeaveRequested{};
  shell.bars = bars;
  restore_area(t, screen);
  t.set_cursor(row, col);
  t.set_cursor_shape(shape);
  t.flush();
}

void run_main_menu_loop(ShellContext& shell, const ShellScreens& screens) {
  for (;;) {
    menu_bars(shell);
    int value = 0;
    while (value != kMainMenuLeave) {
      auto tree = build_menu_tree(shell, screens);
      value = run_menu(shell.screen, *tree, shell.terminal().rows() / 2 - 5, 19);
    }
    if (leave_question(shell)) return;
  }
}

}  // namespace vsk
