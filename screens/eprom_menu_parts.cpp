#include "screens/eprom_menu_parts.h"

#include <cstdio>

#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "kit/boxes.h"
#include "kit/menu.h"
#include "model/cp437.h"
#include "platform/settings.h"
#include "screens/base/bar_text.h"
#include "screens/base/failure_box.h"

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

// "sim" and "sim:..." are the simulated programmer; a long path keeps its end.
std::string device_text(const std::string& device, std::size_t room) {
  std::string text = is_simulated_device(device) ? device + " (simulator)" : device;
  text = utf8_to_cp437_marked(text);
  if (text.size() > room) text = "..." + text.substr(text.size() - (room - 3));
  return text;
}

std::string five_places(const std::string& name) {
  std::string s = name.substr(0, 5);
  s.resize(5, ' ');
  return s;
}

}  // namespace

LineWindow::LineWindow(ShellContext& shell, int row, int col, int width)
    : shell_(shell), row_(row), col_(col), width_(width), under_(save_area(shell.terminal(), row, col, 1, width)) {
  shell_.terminal().fill(row_, col_, 1, width_, {' ', shell_.attr(pal::choice_box)});
}

LineWindow::~LineWindow() {
  restore_area(shell_.terminal(), under_);
  shell_.terminal().flush();
}

void LineWindow::put(int col, std::string_view cp437_text, bool clear) {
  Terminal& t = shell_.terminal();
  const std::uint8_t attr = shell_.attr(pal::choice_box);
  if (clear) t.fill(row_, col_, 1, width_, {' ', attr});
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

void AddressDisplay::show(std::uint16_t address) {
  address_ = address;
  pending_ = true;
  if (clock_.now() - last_flush_ >= kAddressFlushEvery) flush();
}

void AddressDisplay::flush() {
  if (pending_) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03x", static_cast<unsigned>(address_));
    window_.put(kAddressValueCol, digits, false);
    pending_ = false;
  }
  shell_.terminal().flush();
  last_flush_ = clock_.now();
}

RunView::RunView(ShellContext& shell, Clock& clock, std::string_view reading_text)
    : shell_(shell), clock_(clock), reading_text_(reading_text) {}

RunView::~RunView() {
  // An error that ends a run early must not leave its windows behind.
  remove_box();
  close_address_display();
}

EpromSteps RunView::steps() {
  EpromSteps s;
  s.begin = [this](EpromStep step) {
    switch (step) {
      case EpromStep::blank_check: shell_message(shell_, text::blank_check); break;
      case EpromStep::programming:
        remove_box();
        address_.emplace(shell_, clock_);
        shell_message(shell_, text::programming);
        break;
      case EpromStep::plausibility: shell_message(shell_, cp437(" Plausibilitätstest ")); break;
      case EpromStep::reading:
        remove_box();
        shell_message(shell_, reading_text_);
        break;
    }
  };
  s.address = [this](std::uint16_t a) {
    if (address_) address_->show(a);
  };
  return s;
}

void RunView::remove_box() {
  if (address_) address_->flush();
  message_box(shell_.screen, "");
}

void RunView::close_address_display() { address_.reset(); }

bool ask_go_on(ShellContext& shell, std::string_view title, int chapter) {
  return shell_choice(shell, title, "Terug \nVerder", 8, 16, 2, 40, chapter) == 2;
}

std::optional<int> choose_type(ShellContext& shell, int chapter) {
  shell_bars(shell, bar_texts::menu_first, bar_texts::menu_second, 0);
  Menu m;
  m.help_chapter = chapter;
  // Each type's help is that of the item that opened the menu; its own item
  // numbers would name the texts of programming and reading.
  m.help_paragraph = type_help_paragraph;
  m.item_attr = shell.attr(pal::menu_item);
  m.current_attr = shell.attr(pal::menu_current);
  m.border_attr = shell.attr(pal::menu_border);
  m.items = {{" 1.EPROM-Type 2732   ", "", nullptr, nullptr, 1},
             {" 2.EPROM-Type 2732A  ", "", nullptr, nullptr, 2},
             {" 3.EPROM-Type 2764   ", "", nullptr, nullptr, 3}};
  const int chosen = run_menu(shell.screen, m, shell.terminal().rows() / 2 - 5, 19);
  if (chosen < 1 || chosen > 3) return std::nullopt;
  const auto& type = kEpromTypes[chosen - 1];
  shell.data.eprom_type.name = std::string(type.name);
  return chosen - 1;
}

bool image_ready_for_burn(ShellContext& shell) {
  if (shell.data.image_current != 0) return true;
  const ConversionResult converted = convert_to_eprom_format(shell.data, shell.folders, shell.feedback);
  show_conversion_failures(shell, converted);
  return converted.converted();
}

EpromImage eprom_bytes(const WorkingData& data) {
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return image;
}

void take_read_image(ShellContext& shell, const EpromImage& image) {
  std::copy(image.begin(), image.end(), shell.data.image.begin());
  decode_image(shell.data, shell.feedback);
  shell.data.image_current = 0;
  reset_admin_data(shell.data, shell.today());
}

void result_box(ShellContext& shell, std::string_view first, std::string_view cp437_text, std::string_view second) {
  shell_bars(shell, first, second, 0);
  shell_notice(shell, cp437_text);
}

void menu_bars(ShellContext& shell) { shell_bars(shell, bar_texts::menu_first, bar_texts::menu_second, 0); }

void device_error_box(ShellContext& shell, const std::string& utf8_reason) {
  shell_bars(shell, text::press_key, "  ", 0);
  std::string text = "Fout : " + utf8_reason;
  shell_notice(shell, utf8_to_cp437_marked(text));
}

void run_eprom_items(ShellContext& shell, std::string_view title, int chapter, std::function<void()> choose,
                     std::function<void()> program, std::function<void()> read) {
  Menu m;
  m.title = centre_text(title, 36);
  m.help_chapter = chapter;
  m.item_attr = shell.attr(pal::menu_item);
  m.current_attr = shell.attr(pal::menu_current);
  m.border_attr = shell.attr(pal::menu_border);
  m.items = {{" 1. Eprom-Type kiezen             ", "Type Eprom kiezen        ", nullptr, std::move(choose), 1},
             {" 2. Eprom programmeren            ", "Eprom programmeren       ", nullptr, std::move(program), 2},
             {" 3. Eprom lezen                   ", " Eprom inlezen           ", nullptr, std::move(read), 3}};
  while (run_menu(shell.screen, m, shell.terminal().rows() / 2 - 5, 19) != 0) {
  }
}

}  // namespace vsk::eprom_ui
