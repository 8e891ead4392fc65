#pragma once
// The small windows of the EPROM menus: the type display with the device
// under it, and the address display of a burn.
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/screen.h"
#include "platform/clock.h"
#include "screens/base/shell_context.h"

namespace vsk::eprom_ui {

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

}  // namespace vsk::eprom_ui
