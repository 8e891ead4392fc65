// The EPROM menu of the serial programmers (PGS 49, PROM 1000).
#include <cstdio>
#include <memory>

#include "eprom/eprom_operations.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "platform/port_error.h"
#include "screens/eprom_menu.h"
#include "screens/eprom_menu_parts.h"

namespace vsk {
namespace {

using namespace eprom_ui;

std::string read_timeout_text(std::uint16_t address) {
  char text[64];
  std::snprintf(text, sizeof text, "Timeout-Fout bij het lezen op adres %03x !", address);
  return text;
}

class SerialMenu {
 public:
  SerialMenu(ShellContext& shell, const ProgrammerAccess& access) : shell_(shell), access_(access) {}
  ~SerialMenu() { release(); }

  void run() {
    shell_bars(shell_, text::choose_first, text::choose_second, 0);
    if (!ask_go_on(shell_, "Programmer inschakelen en kiezen !        ", kSerialChapter)) return;
    if (!make_ready()) return;
    TypeDisplay display(shell_, " Eingestellter EPROM-Typ:", access_.serial_device);
    display_ = &display;
    shell_bars(shell_, text::serial_menu_first, bar_texts::menu_second, 0);
    run_eprom_items(
        shell_, " EPROM Menu voor PGS49 en PROM1000", kSerialChapter, [this] { select_type(); },
        [this] { program(); }, [this] { read(); });
    display_ = nullptr;
    release();
  }

 private:
  // Set-up until the programmer answers or the user gives up ("Terug ").
  bool make_ready() {
    while (!ready_) {
      shell_message(shell_, " Een ogenblik a.u.b.programmer wordt geinitialiseerd ! ");
      const bool ok = open() && guarded([&] { return serial_setup(connection_->link(), type_code()); });
      message_box(shell_.screen, "");
      if (ok) {
        ready_ = true;
        break;
      }
      shell_bars(shell_, text::choose_first, text::choose_second, 0);
      if (!ask_go_on(shell_, " Fout  : Programmer inschakelen en kiezen !       ", kSerialChapter)) return false;
    }
    return true;
  }

  // The device, opened once per menu visit; false after telling why not.
  bool open() {
    if (connection_) return true;
    try {
      connection_ = access_.serial();
    } catch (const std::exception& e) {
      message_box(shell_.screen, "");
      device_error_box(shell_, e.what());
      return false;
    }
    return true;
  }

  // Runs a link operation; a device that went away is told, and the next
  // operation sets the programmer up again.
  template <class F>
  bool guarded(F&& f) {
    try {
      return f();
    } catch (const PortError& e) {
      message_box(shell_.screen, "");
      device_error_box(shell_, e.what());
      drop();
      return false;
    }
  }

  void drop() {
    connection_.reset();
    ready_ = false;
  }

  void release() { release_device(shell_, connection_); }

  std::uint8_t type_code() const { return static_cast<std::uint8_t>(shell_.data.eprom_type.serial_type_code); }

  void select_type() {
    const auto chosen = choose_type(shell_, kSerialChapter);
    if (chosen) {
      shell_.data.eprom_type.serial_type_code = kEpromTypes[*chosen].serial_code;
      display_->repaint();
      shell_message(shell_, " Ogenblik geduld,EPROM-Type wordtuitgekozen! ");
      // The chosen type stays selected even when the programmer does not confirm it.
      const bool ok = make_ready() && guarded([&] { return serial_select_type(connection_->link(), type_code()); });
      message_box(shell_.screen, "");
      if (!ok) {
        result_box(shell_, text::press_key, " Fout : Fout bij het instellen van het prom-type opgetreden  ! ");
      }
    }
    menu_bars(shell_);
  }

  void program() {
    shell_bars(shell_, "Programmeren Eeprom....", "  ", 0);
    if (image_ready_for_burn(shell_) && make_ready()) burn();
    menu_bars(shell_);
  }

  void burn() {
    const EpromImage image = eprom_bytes(shell_.data);
    RunView view(shell_, connection_->link().clock, "");
    JobResult r;
    if (!guarded([&] {
          r = serial_programming(connection_->link(), image, view.steps());
          return true;
        })) {
      return;
    }
    view.remove_box();
    switch (r.status) {
      case JobStatus::ok: result_box(shell_, text::press_key_short, " Programmering klaar    "); break;
      case JobStatus::not_blank: result_box(shell_, text::press_key, text::not_blank); break;
      case JobStatus::timeout:
        result_box(shell_, text::press_key, "Timeout-Fout bij het programmeren opgetreden !");
        break;
      default: result_box(shell_, text::press_key_short, text::program_error); break;
    }
  }

  void read() {
    if (make_ready()) read_eprom();
    menu_bars(shell_);
  }

  void read_eprom() {
    shell_bars(shell_, "Eprom lezen.......", "  ", 0);
    EpromImage image = eprom_bytes(shell_.data);
    JobResult r;
    {
      RunView view(shell_, connection_->link().clock, " Lezen van de Eprom.  ");
      if (!guarded([&] {
            r = serial_reading(connection_->link(), image, view.steps());
            return true;
          })) {
        return;
      }
    }
    switch (r.status) {
      case JobStatus::ok:
        take_read_image(shell_, image);
        result_box(shell_, text::press_key, " Lezen klaar..... ", "");
        break;
      case JobStatus::timeout: result_box(shell_, text::press_key, read_timeout_text(r.address)); break;
      default:
        result_box(shell_, text::press_key_short,
                   cp437(" Fout :  Einzulesendes Eprom entspricht nicht der gültigen Softwareversie  "));
        break;
    }
  }

  ShellContext& shell_;
  const ProgrammerAccess& access_;
  std::unique_ptr<SerialConnection> connection_;
  bool ready_ = false;
  TypeDisplay* display_ = nullptr;
};

}  // namespace

void serial_eprom_menu(ShellContext& shell, const ProgrammerAccess& access) {
  SerialMenu menu(shell, access);
  menu.run();
}

}  // namespace vsk
