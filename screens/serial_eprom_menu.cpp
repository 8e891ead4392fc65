#include "screens/serial_eprom_menu.h"

#include <cstdio>
#include <memory>

#include "eprom/eprom_sequences.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "platform/port_error.h"
#include "screens/base/bar_text.h"
#include "screens/eprom_dialogs.h"
#include "screens/eprom_run_view.h"
#include "screens/eprom_texts.h"
#include "screens/eprom_windows.h"

namespace vsk {
namespace {

using namespace eprom_ui;

std::string read_timeout_text(std::uint16_t address) {
  char text[64];
  std::snprintf(text, sizeof text, "Timeout-Fout bij het lezen op adres %03x !", address);
  return text;
}

bool device_failure(const OperationRecord& r) {
  return r.status == OperationStatus::unreachable || r.status == OperationStatus::device_failed ||
         r.status == OperationStatus::bad_device;
}

class SerialMenu {
 public:
  SerialMenu(ShellContext& shell, const ProgrammerAccess& access, const ProgrammerKind& kind)
      : shell_(shell), access_(access), kind_(kind), device_(kind.settings_device(access.settings)) {}
  ~SerialMenu() { release_programmer(shell_, programmer_); }

  void run() {
    shell_bars(shell_, text::kChooseFirst, text::kChooseSecond, 0);
    if (!ask_go_on(shell_, "Programmer inschakelen en kiezen !        ", kSerialChapter)) return;
    if (!make_ready()) return;
    TypeDisplay display(shell_, " Eingestellter EPROM-Typ:", device_);
    display_ = &display;
    shell_bars(shell_, text::kSerialMenuFirst, bar_texts::kMenuSecond, 0);
    run_eprom_items(
        shell_, " EPROM Menu voor PGS49 en PROM1000", kSerialChapter, [this] { select_type(); },
        [this] { program(); }, [this] { read(); });
    display_ = nullptr;
    release_programmer(shell_, programmer_);
  }

 private:
  // Set-up until the programmer answers or the user gives up ("Terug ").
  bool make_ready() {
    while (!ready()) {
      shell_message(shell_, " Een ogenblik a.u.b.programmer wordt geinitialiseerd ! ");
      const bool ok = open() && guarded([&] { return programmer_->set_up(type(), {}); });
      message_box(shell_.screen, "");
      if (ok) break;
      shell_bars(shell_, text::kChooseFirst, text::kChooseSecond, 0);
      if (!ask_go_on(shell_, " Fout  : Programmer inschakelen en kiezen !       ", kSerialChapter)) return false;
    }
    return true;
  }

  bool ready() const { return programmer_ && programmer_->ready(); }

  // The device, opened once per menu visit; false after telling why not.
  bool open() {
    if (programmer_) return true;
    try {
      programmer_ = kind_.open(device_, access_.clock, access_.warn);
    } catch (const DeviceError& e) {
      message_box(shell_.screen, "");
      device_error_box(shell_, e.what());
      return false;
    }
    return true;
  }

  // Runs a step outside the sequences; a device that went away is told, and
  // the next operation opens and sets the programmer up again.
  template <class F>
  bool guarded(F&& f) {
    try {
      return f();
    } catch (const DeviceError& e) {
      message_box(shell_.screen, "");
      tell_device_failure(e.what());
      return false;
    }
  }

  void tell_device_failure(const std::string& reason) {
    device_error_box(shell_, reason);
    programmer_.reset();
  }

  EpromType type() const { return eprom_type_of_serial_code(shell_.data.eprom_type.serial_type_code); }

  ProgrammerAt at() const { return ProgrammerAt(*programmer_, kind_.name, device_, type()); }

  void select_type() {
    if (const auto chosen = choose_type(shell_, kSerialChapter)) {
      shell_.data.eprom_type.serial_type_code = chosen->serial_code;
      display_->repaint();
      shell_message(shell_, " Ogenblik geduld,EPROM-Type wordtuitgekozen! ");
      // The chosen type stays selected even when the programmer does not confirm it.
      const bool ok = make_ready() && guarded([&] { return programmer_->choose_type(type()); });
      message_box(shell_.screen, "");
      if (!ok) result_box(shell_, text::kPressKey, " Fout : Fout bij het instellen van het prom-type opgetreden  ! ");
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
    RunView view(shell_, access_.clock, "", &image);
    const OperationRecord r = burn_eprom(at(), image, view.work(), NotBlankDetail::none);
    view.remove_box();
    switch (r.status) {
      case OperationStatus::ok: result_box(shell_, text::kPressKeyShort, " Programmering klaar    "); break;
      case OperationStatus::not_blank: result_box(shell_, text::kPressKey, text::kNotBlank); break;
      case OperationStatus::timeout:
      case OperationStatus::line_error:
        result_box(shell_, text::kPressKey, "Timeout-Fout bij het programmeren opgetreden !");
        break;
      default:
        if (device_failure(r)) tell_device_failure(r.reason);
        else result_box(shell_, text::kPressKeyShort, text::kProgramError);
        break;
    }
  }

  void read() {
    if (make_ready()) read_into_image();
    menu_bars(shell_);
  }

  void read_into_image() {
    shell_bars(shell_, "Eprom lezen.......", "  ", 0);
    EpromImage image = eprom_bytes(shell_.data);
    OperationRecord r;
    {
      RunView view(shell_, access_.clock, " Lezen van de Eprom.  ", &image);
      r = vsk::read_eprom(at(), image, ReadScope::from_identification, {true, false}, view.work());
    }
    switch (r.status) {
      case OperationStatus::ok:
        take_read_image(shell_, image);
        result_box(shell_, text::kPressKey, " Lezen klaar..... ", "");
        break;
      case OperationStatus::timeout:
      case OperationStatus::line_error: result_box(shell_, text::kPressKey, read_timeout_text(*r.address)); break;
      default:
        if (device_failure(r)) tell_device_failure(r.reason);
        else
          result_box(shell_, text::kPressKeyShort,
                     cp437(" Fout :  Einzulesendes Eprom entspricht nicht der gültigen Softwareversie  "));
        break;
    }
  }

  ShellContext& shell_;
  const ProgrammerAccess& access_;
  const ProgrammerKind& kind_;
  std::string device_;
  std::unique_ptr<Programmer> programmer_;
  TypeDisplay* display_ = nullptr;
};

}  // namespace

void serial_eprom_menu(ShellContext& shell, const ProgrammerAccess& access, const ProgrammerKind& kind) {
  SerialMenu menu(shell, access, kind);
  menu.run();
}

}  // namespace vsk
