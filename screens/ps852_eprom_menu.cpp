// The EPROM menu of the PS 852 on the printer port.
#include <memory>
#include <optional>

#include "eprom/eprom_operations.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "platform/port_error.h"
#include "screens/eprom_menu.h"
#include "screens/eprom_menu_parts.h"

namespace vsk {
namespace {

using namespace eprom_ui;

class Ps852Menu {
 public:
  Ps852Menu(ShellContext& shell, const ProgrammerAccess& access) : shell_(shell), access_(access) {}
  ~Ps852Menu() { release(); }

  void run() {
    shell_bars(shell_, text::choose_first, text::choose_second, 0);
    if (!ask_go_on(shell_, "Programmer PS 852 inschakelen en kiezen !       ", kPs852Chapter)) return;
    if (!open_and_test()) return;
    {
      TypeDisplay display(shell_, " Gekozen type EPROM :    ", access_.parallel_device);
      display_ = &display;
      menu_bars(shell_);
      run_eprom_items(
          shell_, " EPROMmenu voor PS852", kPs852Chapter, [this] { select_type(); }, [this] { program(); },
          [this] { read(); });
      display_ = nullptr;
    }
    all_off_and_close();
    release();
  }

 private:
  // ps852_open, all off, link test; asked again until the test passes or the
  // user gives up.
  bool open_and_test() {
    for (;;) {
      if (open_device()) {
        ps852_open(link(), connection_->port());
        ps852_all_off(link());
        if (ps852_link_test(link()) == 0) return true;
      }
      shell_bars(shell_, text::choose_first, text::choose_second, 0);
      const bool again = ask_go_on(shell_, " Fout: Programmer inschakelen en kiezen !         ", kPs852Chapter);
      if (!again) {
        all_off_and_close();
        return false;
      }
      if (link_) ps852_close(*link_);
    }
  }

  // After a port that failed mid-run, the next operation opens and tests anew.
  bool ensure_link() { return (connection_ && link_ && link_->port != nullptr) || open_and_test(); }

  template <class F>
  void guarded(F&& f) {
    try {
      f();
    } catch (const PortError& e) {
      message_box(shell_.screen, "");
      device_error_box(shell_, e.what());
      link_.reset();
      connection_.reset();
    }
  }

  // The port, held for the menu visit; false after telling why not.
  bool open_device() {
    if (connection_) return true;
    try {
      connection_ = access_.parallel();
    } catch (const std::exception& e) {
      device_error_box(shell_, e.what());
      return false;
    }
    link_.emplace(Ps852Link{connection_->clock()});
    return true;
  }

  Ps852Link& link() {
    link_->type_index = shell_.data.eprom_type.ps852_type_index;
    return *link_;
  }

  void all_off_and_close() {
    if (!link_ || link_->port == nullptr) return;
    ps852_all_off(*link_);
    ps852_close(*link_);
  }

  void release() { release_device(shell_, connection_); }

  void select_type() {
    if (const auto chosen = choose_type(shell_, kPs852Chapter)) {
      shell_.data.eprom_type.ps852_type_index = kEpromTypes[*chosen].ps852_index;
      display_->repaint();
    }
    menu_bars(shell_);
  }

  void program() {
    shell_bars(shell_, "Programmeren Eprom.....", "  ", 0);
    if (image_ready_for_burn(shell_) && ensure_link()) guarded([this] { burn(); });
    menu_bars(shell_);
  }

  void burn() {
    const EpromImage image = eprom_bytes(shell_.data);
    RunView view(shell_, connection_->clock(), "");
    const JobResult r = ps852_programming(link(), image, view.steps());
    view.remove_box();
    switch (r.status) {
      case JobStatus::ok: result_box(shell_, text::press_key, " Programmierung beendet "); break;
      case JobStatus::not_blank: result_box(shell_, text::press_key, text::not_blank); break;
      default: result_box(shell_, text::press_key, text::program_error); break;
    }
  }

  void read() {
    if (ensure_link()) guarded([this] { read_eprom(); });
    menu_bars(shell_);
  }

  void read_eprom() {
    shell_bars(shell_, "Lezen Eprom.......", "  ", 0);
    EpromImage image = eprom_bytes(shell_.data);
    JobResult r;
    {
      RunView view(shell_, connection_->clock(), " Inlezen van de Eprom ");
      r = ps852_reading(link(), image, view.steps());
    }
    if (r.status == JobStatus::ok) {
      take_read_image(shell_, image);
      result_box(shell_, text::press_key, " Inlezen klaar... ", "");
    } else {
      result_box(shell_, text::press_key,
                 " Fout : In te lezen Eprom klopt niet met de        juiste softwareversie   ");
    }
  }

  ShellContext& shell_;
  const ProgrammerAccess& access_;
  std::unique_ptr<ParallelConnection> connection_;
  std::optional<Ps852Link> link_;
  TypeDisplay* display_ = nullptr;
};

}  // namespace

void ps852_eprom_menu(ShellContext& shell, const ProgrammerAccess& access) {
  Ps852Menu menu(shell, access);
  menu.run();
}

}  // namespace vsk
