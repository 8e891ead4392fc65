#include "screens/ps852_eprom_menu.h"

#include <memory>

#include "eprom/eprom_sequences.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "platform/port_error.h"
#include "screens/eprom_dialogs.h"
#include "screens/eprom_run_view.h"
#include "screens/eprom_texts.h"
#include "screens/eprom_windows.h"

namespace vsk {
namespace {

using namespace eprom_ui;

bool device_failure(const OperationRecord& r) {
  return r.status == OperationStatus::unreachable || r.status == OperationStatus::device_failed ||
         r.status == OperationStatus::bad_device;
}

class Ps852Menu {
 public:
  Ps852Menu(ShellContext& shell, const ProgrammerAccess& access, const ProgrammerKind& kind)
      : shell_(shell), access_(access), kind_(kind), device_(kind.settings_device(access.settings)) {}
  ~Ps852Menu() { release_programmer(shell_, programmer_); }

  void run() {
    shell_bars(shell_, text::kChooseFirst, text::kChooseSecond, 0);
    if (!ask_go_on(shell_, "Programmer PS 852 inschakelen en kiezen !       ", kPs852Chapter)) return;
    if (!open_and_test()) return;
    {
      TypeDisplay display(shell_, " Gekozen type EPROM :    ", device_);
      display_ = &display;
      menu_bars(shell_);
      run_eprom_items(
          shell_, " EPROMmenu voor PS852", kPs852Chapter, [this] { select_type(); }, [this] { program(); },
          [this] { read(); });
      display_ = nullptr;
    }
    // All off, the control register back, the port let go.
    release_programmer(shell_, programmer_);
  }

 private:
  // The link opened, all off, link test; asked again until the test passes
  // or the user gives up.
  bool open_and_test() {
    for (;;) {
      if (open_device() && test_link()) return true;
      shell_bars(shell_, text::kChooseFirst, text::kChooseSecond, 0);
      if (!ask_go_on(shell_, " Fout: Programmer inschakelen en kiezen !         ", kPs852Chapter)) {
        release_programmer(shell_, programmer_);
        return false;
      }
    }
  }

  bool test_link() {
    try {
      return programmer_->set_up(type(), {});
    } catch (const DeviceError& e) {
      tell_device_failure(e.what());
      return false;
    }
  }

  // After a port that failed mid-run, the next operation opens and tests anew.
  bool ensure_link() { return (programmer_ && programmer_->ready()) || open_and_test(); }

  // The port, held for the menu visit; false after telling why not.
  bool open_device() {
    if (programmer_) return true;
    try {
      programmer_ = kind_.open(device_, access_.clock, access_.warn);
    } catch (const DeviceError& e) {
      device_error_box(shell_, e.what());
      return false;
    }
    return true;
  }

  void tell_device_failure(const std::string& reason) {
    message_box(shell_.screen, "");
    device_error_box(shell_, reason);
    programmer_.reset();
  }

  EpromType type() const { return eprom_type_of_ps852_index(shell_.data.eprom_type.ps852_type_index); }

  ProgrammerAt at() const { return ProgrammerAt(*programmer_, kind_.name, device_, type()); }

  void select_type() {
    if (const auto chosen = choose_type(shell_, kPs852Chapter)) {
      shell_.data.eprom_type.ps852_type_index = chosen->ps852_index;
      display_->repaint();
      if (programmer_) programmer_->choose_type(type());
    }
    menu_bars(shell_);
  }

  void program() {
    shell_bars(shell_, "Programmeren Eprom.....", "  ", 0);
    if (image_ready_for_burn(shell_) && ensure_link()) burn();
    menu_bars(shell_);
  }

  void burn() {
    const EpromImage image = eprom_bytes(shell_.data);
    RunView view(shell_, access_.clock, "", &image);
    const OperationRecord r = burn_eprom(at(), image, view.work(), NotBlankDetail::none);
    view.remove_box();
    switch (r.status) {
      case OperationStatus::ok: result_box(shell_, text::kPressKey, " Programmierung beendet "); break;
      case OperationStatus::not_blank: result_box(shell_, text::kPressKey, text::kNotBlank); break;
      default:
        if (device_failure(r)) tell_device_failure(r.reason);
        else result_box(shell_, text::kPressKey, text::kProgramError);
        break;
    }
  }

  void read() {
    if (ensure_link()) read_into_image();
    menu_bars(shell_);
  }

  void read_into_image() {
    shell_bars(shell_, "Lezen Eprom.......", "  ", 0);
    EpromImage image = eprom_bytes(shell_.data);
    OperationRecord r;
    {
      RunView view(shell_, access_.clock, " Inlezen van de Eprom ", &image);
      r = read_eprom(at(), image, ReadScope::whole, {true, false}, view.work());
    }
    if (r.ok()) {
      take_read_image(shell_, image);
      result_box(shell_, text::kPressKey, " Inlezen klaar... ", "");
    } else if (device_failure(r)) {
      tell_device_failure(r.reason);
    } else {
      result_box(shell_, text::kPressKey,
                 " Fout : In te lezen Eprom klopt niet met de        juiste softwareversie   ");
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

void ps852_eprom_menu(ShellContext& shell, const ProgrammerAccess& access, const ProgrammerKind& kind) {
  Ps852Menu menu(shell, access, kind);
  menu.run();
}

}  // namespace vsk
