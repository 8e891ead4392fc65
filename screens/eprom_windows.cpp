/*
 * Draws one-line windows straight onto the terminal and puts back the cells under them on
 * destruction. TypeDisplay and AddressDisplay are built from LineWindow, so they stay on show
 * exactly as long as they live. Windows that overlap must close in reverse order of opening, or
 * one would restore cells the other had drawn.
 */
#include "screens/eprom_windows.h"

#include <algorithm>
#include <cstdio>

#include "model/cp437.h"
#include "platform/settings.h"

namespace vsk::eprom_ui {
namespace {

constexpr int kDisplayRow = 3;
constexpr int kDeviceRow = 4;
constexpr int kDisplayCol = 21;
constexpr int kDisplayWidth = 33;
constexpr int kTypeNameCol = 27;
constexpr std::string_view kDeviceLabel = " Poort :";
constexpr int kDeviceCol = 9;

constexpr int kAddressRow = 18;
constexpr int kAddressCol = 47;
constexpr int kAddressWidth = 18;
constexpr int kAddressValueCol = 11;
constexpr Micros kAddressFlushEvery{40'000};

// "sim" and "sim:..." are the simulated programmer, whose options (its chip's
// file, test faults) would not fit; a long path keeps its end.
std::string device_text(const std::string& device, std::size_t room) {
  std::string text = is_simulated_device(device) ? "sim (simulator)" : device;
  text = utf8_to_cp437_marked(text);
  // The cut comes after the conversion, so it counts CP437 bytes, one per column. With room 24 (33
  // - 9), a 30-character path becomes "..." and its last 21 characters. room must be at least 3.
  if (text.size() > room) text = "..." + text.substr(text.size() - (room - 3));
  return text;
}

std::string five_places(const std::string& name) {
  std::string s = name.substr(0, 5);
  s.resize(5, ' ');
  return s;
}

}  // namespace

// under_ is filled in the initialiser list, before the fill below blanks the cells.
LineWindow::LineWindow(ShellContext& shell, int row, int col, int width)
    : shell_(shell), row_(row), col_(col), width_(width), under_(save_area(shell.terminal(), row, col, 1, width)) {
  shell_.terminal().fill(row_, col_, 1, width_, {' ', shell_.attr(pal::kChoiceBox)});
}

LineWindow::~LineWindow() {
  restore_area(shell_.terminal(), under_);
  shell_.terminal().flush();
}

void LineWindow::put(int col, std::string_view cp437_text, bool clear) {
  Terminal& t = shell_.terminal();
  const std::uint8_t attr = shell_.attr(pal::kChoiceBox);
  if (clear) t.fill(row_, col_, 1, width_, {' ', attr});
  // Text is cut at the window's right edge: cells beyond it are not in under_ and would not be
  // restored.
  const auto room = static_cast<std::size_t>(std::max(0, width_ - col));
  t.put_text(row_, col_ + col, cp437_text.substr(0, room), attr);
}

TypeDisplay::TypeDisplay(ShellContext& shell, std::string_view label, const std::string& device)
    : shell_(shell),
      label_(label),
      type_(shell, kDisplayRow, kDisplayCol, kDisplayWidth),
      device_(shell, kDeviceRow, kDisplayCol, kDisplayWidth) {
  device_.put(0, kDeviceLabel);
  device_.put(kDeviceCol, device_text(device, kDisplayWidth - kDeviceCol), false);
  repaint();
}

void TypeDisplay::repaint() {
  type_.put(0, label_);
  type_.put(kTypeNameCol, five_places(shell_.data.eprom_type.name), false);
  shell_.terminal().flush();
}

AddressDisplay::AddressDisplay(ShellContext& shell, Clock& clock)
    : shell_(shell), clock_(clock), window_(shell, kAddressRow, kAddressCol, kAddressWidth) {
  window_.put(0, " Adres  :");
  flush();
}

// Addresses arriving within 40 ms of the last flush overwrite each other; the caller needs a final
// flush() to show the last one.
void AddressDisplay::show(std::uint16_t address) {
  address_ = address;
  pending_ = true;
  if (clock_.now() - last_flush_ >= kAddressFlushEvery) flush();
}

void AddressDisplay::flush() {
  if (pending_) {
    char digits[8];
    // Address 42 shows as 02a. A 16-bit address has at most four digits, which the buffer holds.
    std::snprintf(digits, sizeof digits, "%03x", static_cast<unsigned>(address_));
    window_.put(kAddressValueCol, digits, false);
    pending_ = false;
  }
  shell_.terminal().flush();
  last_flush_ = clock_.now();
}

}  // namespace vsk::eprom_ui
