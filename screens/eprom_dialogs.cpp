/*
 * Puts up the EPROM menus' boxes and moves image bytes between the working data and an EpromImage.
 * Before a burn, image_ready_for_burn must have returned true when eprom_bytes is called, since
 * eprom_bytes copies whatever the working image holds at that moment. A read goes the other way
 * through take_read_image, which leaves the image marked as not current. choose_type stores the
 * chosen type's name in the working data, where the type display finds it.
 */
#include "screens/eprom_dialogs.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "kit/menu.h"
#include "model/cp437.h"
#include "platform/port_error.h"
#include "screens/base/bar_text.h"
#include "screens/base/failure_box.h"
#include "screens/base/operation_log.h"
#include "screens/eprom_texts.h"

namespace vsk::eprom_ui {

bool ask_go_on(ShellContext& shell, std::string_view title, int chapter) {
  // Only answer 2, the second line "Verder", goes on; any other result counts as going back.
  return shell_choice(shell, title, "Terug \nVerder", 8, 16, 2, 40, chapter) == 2;
}

std::optional<EpromType> choose_type(ShellContext& shell, int chapter) {
  shell_bars(shell, bar_texts::kMenuFirst, bar_texts::kMenuSecond, 0);
  Menu m;
  m.help_chapter = chapter;
  // Each type's help is that of the item that opened the menu; its own item
  // numbers would name the texts of programming and reading.
  m.help_paragraph = kTypeHelpParagraph;
  m.item_attr = shell.attr(pal::kMenuItem);
  m.current_attr = shell.attr(pal::kMenuCurrent);
  m.border_attr = shell.attr(pal::kMenuBorder);
  m.items = {{" 1.EPROM-Type 2732   ", "", nullptr, nullptr, 1},
             {" 2.EPROM-Type 2732A  ", "", nullptr, nullptr, 2},
             {" 3.EPROM-Type 2764   ", "", nullptr, nullptr, 3}};
  const int chosen = run_menu(shell.screen, m, shell.terminal().rows() / 2 - 5, 19);
  // Choice 1 to 3 becomes index 0 to 2, so the items above must stand in the order of kEpromTypes:
  // the second item takes kEpromTypes[1].
  if (chosen < 1 || chosen > 3) return std::nullopt;
  const EpromType& type = kEpromTypes[static_cast<std::size_t>(chosen - 1)];
  shell.data.eprom_type.name = std::string(type.name);
  return type;
}

void run_eprom_items(ShellContext& shell, std::string_view title, int chapter, std::function<void()> choose,
                     std::function<void()> program, std::function<void()> read) {
  // A workshop's log that could not take an operation's row is told after
  // the operation's own result.
  const auto then_tell = [&shell](std::function<void()> item) {
    // The item is moved into the closure, which outlives this call of then_tell. An item that
    // throws skips the log message.
    return [&shell, item = std::move(item)] {
      item();
      tell_log_failure(shell);
    };
  };
  Menu m;
  m.title = centre_text(title, 36);
  m.help_chapter = chapter;
  m.item_attr = shell.attr(pal::kMenuItem);
  m.current_attr = shell.attr(pal::kMenuCurrent);
  m.border_attr = shell.attr(pal::kMenuBorder);
  m.items = {{" 1. Eprom-Type kiezen             ", "Type Eprom kiezen        ", nullptr, std::move(choose), 1},
             {" 2. Eprom programmeren            ", "Eprom programmeren       ", nullptr, then_tell(std::move(program)), 2},
             {" 3. Eprom lezen                   ", " Eprom inlezen           ", nullptr, then_tell(std::move(read)), 3}};
  while (run_menu(shell.screen, m, shell.terminal().rows() / 2 - 5, 19) != 0) {
  }
}

bool image_ready_for_burn(ShellContext& shell) {
  if (shell.data.image_current != 0) return true;
  const ConversionResult converted = convert_to_eprom_format(shell.data, shell.folders, shell.feedback);
  show_conversion_failures(shell, converted);
  return converted.converted();
}

EpromImage eprom_bytes(const WorkingData& data) {
  EpromImage image{};
  // Takes the first kEpromSize bytes; the working image must hold at least that many.
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return image;
}

void take_read_image(ShellContext& shell, const EpromImage& image) {
  std::copy(image.begin(), image.end(), shell.data.image.begin());
  // Decoding works on the bytes just copied, so the copy comes first. Setting image_current to 0
  // makes image_ready_for_burn convert the parameters again before a later burn.
  decode_image(shell.data, shell.feedback);
  shell.data.image_current = 0;
  reset_admin_data(shell.data, shell.today());
}

void result_box(ShellContext& shell, std::string_view first, std::string_view cp437_text, std::string_view second) {
  shell_bars(shell, first, second, 0);
  shell_notice(shell, cp437_text);
}

void menu_bars(ShellContext& shell) { shell_bars(shell, bar_texts::kMenuFirst, bar_texts::kMenuSecond, 0); }

// The reason is converted to CP437 here, whereas result_box expects text that is CP437 already.
void device_error_box(ShellContext& shell, const std::string& utf8_reason) {
  shell_bars(shell, text::kPressKey, "  ", 0);
  std::string text = "Fout : " + utf8_reason;
  shell_notice(shell, utf8_to_cp437_marked(text));
}

// An empty pointer is left alone, so a second call does nothing. After a DeviceError from finish()
// the programmer is still destroyed once the reason has been told.
void release_programmer(ShellContext& shell, std::unique_ptr<Programmer>& programmer) {
  if (!programmer) return;
  try {
    programmer->finish();
  } catch (const DeviceError& e) {
    // While the session ends (the input ended, a fatal stop) no key can
    // answer a box: the reason goes to standard error instead.
    if (std::uncaught_exceptions() > 0)
      std::cerr << "vaskor: " << e.what() << '\n';
    else
      device_error_box(shell, e.what());
  }
  programmer.reset();
}

}  // namespace vsk::eprom_ui
