#pragma once
// What the two EPROM menus share: their small windows, the type menu, the
// conversion before a burn, taking a read image, and the boxes of a run.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "eprom/eprom_operations.h"
#include "kit/screen.h"
#include "platform/clock.h"
#include "screens/base/shell_context.h"
#include "screens/eprom_menu.h"

namespace vsk {

// The two menus behind eprom_menu.
void serial_eprom_menu(ShellContext& shell, const ProgrammerAccess& access);
void ps852_eprom_menu(ShellContext& shell, const ProgrammerAccess& access);

}  // namespace vsk

namespace vsk::eprom_ui {

inline constexpr int kSerialChapter = 6;
inline constexpr int kPs852Chapter = 14;
// F1 in the type menu: the help of menu item 1, "Eprom-Type kiezen".
inline constexpr int type_help_paragraph = 1;

namespace text {
inline constexpr std::string_view choose_first = " Kiezen met cursor     Starten met RETURN  ";
inline constexpr std::string_view choose_second = " F1 = Helpfunctie    ";
inline constexpr std::string_view serial_menu_first =
    "Starten van het menu met cijfers of met RETURN, Starten met cursor    ";
inline constexpr std::string_view press_key = "Druk op een willekeurige toets....";
inline constexpr std::string_view press_key_short = "Druk op een willekeurige toets    ";
inline constexpr std::string_view blank_check = " EPROM Blank-Check ";
inline constexpr std::string_view programming = " Programmierung des Eprom's ";
inline constexpr std::string_view not_blank = "Fout : Eprom niet leeg ! ";
inline constexpr std::string_view program_error = "Fout : Fout bij het programmeren opgetreden !";
}  // namespace text

// A one-line window of the choice-box colour; what was under it comes back on close.
class LineWindow {
 public:
  LineWindow(ShellContext& shell, int row, int col, int width);
  ~LineWindow();
  LineWindow(const LineWindow&) = delete;
  LineWindow& operator=(const LineWindow&) = delete;
  // Clears the line and puts `cp437` at column `col` of the window.
  void put(int col, std::string_view cp437, bool clear = true);

 private:
  ShellContext& shell_;
  int row_, col_, width_;
  SavedArea under_;
};

// The type display (row 3) with the device line under it (row 4).
class TypeDisplay {
 public:
  TypeDisplay(ShellContext& shell, std::string_view label, const std::string& device);
  void repaint();

 private:
  ShellContext& shell_;
  std::string label_;
  LineWindow type_;
  LineWindow device_;
};

// The address display of a burn: " Adres  :" and the address, three
// lower-case hexadecimal digits. It shows the latest address at most every
// 40 ms and on flush(), so that drawing never holds up the programmer (a
// person sees no more than that).
class AddressDisplay {
 public:
  AddressDisplay(ShellContext& shell, Clock& clock);
  void show(std::uint16_t address);
  void flush();

 private:
  ShellContext& shell_;
  Clock& clock_;
  LineWindow window_;
  Micros last_flush_{};
  std::uint16_t address_ = 0;
  bool pending_ = false;
};

// The box of a step while it runs, then removed; the address display opens
// with the programming step.
class RunView {
 public:
  RunView(ShellContext& shell, Clock& clock, std::string_view reading_text);
  ~RunView();
  EpromSteps steps();
  // Removes the box on show.
  void remove_box();
  void close_address_display();

 private:
  ShellContext& shell_;
  Clock& clock_;
  std::string reading_text_;
  std::optional<AddressDisplay> address_;
};

// A choice box of the EPROM menus ("Terug " / "Verder"), asked again on ESC;
// true for "Verder".
bool ask_go_on(ShellContext& shell, std::string_view title, int chapter);

// The type menu; the choice (0..2), nothing after ESC. The type state is set.
std::optional<int> choose_type(ShellContext& shell, int chapter);

// Converts the parameters when the image is not current; false when the
// conversion could not complete (its message was shown): nothing may be burnt.
bool image_ready_for_burn(ShellContext& shell);

// The EPROM bytes of the working image.
EpromImage eprom_bytes(const WorkingData& data);

// A read image becomes the parameter set: decode, image not current, the
// administrative data reset.
void take_read_image(ShellContext& shell, const EpromImage& image);

// Help bar `first` / "  ", the box, a key, the box removed.
void result_box(ShellContext& shell, std::string_view first, std::string_view cp437_text, std::string_view second = "  ");

// The menu bars after an operation.
void menu_bars(ShellContext& shell);

// The box for a device that cannot be reached (UTF-8 reason from the port layer).
void device_error_box(ShellContext& shell, const std::string& utf8_reason);

// Lets go of the menu's device; a device that fails to let go is told.
template <class Connection>
void release_device(ShellContext& shell, std::unique_ptr<Connection>& connection) {
  if (!connection) return;
  try {
    connection->finish();
  } catch (const std::exception& e) {
    device_error_box(shell, e.what());
  }
  connection.reset();
}

// The EPROM menu at the main menu's place: the three items, help chapter
// `chapter`; runs until ESC.
void run_eprom_items(ShellContext& shell, std::string_view title, int chapter, std::function<void()> choose,
                     std::function<void()> program, std::function<void()> read);

}  // namespace vsk::eprom_ui
