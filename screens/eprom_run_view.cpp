#include "screens/eprom_run_view.h"

#include "eprom/operation_log.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "screens/base/operation_log.h"
#include "screens/eprom_texts.h"

namespace vsk::eprom_ui {

RunView::RunView(ShellContext& shell, Clock& clock, std::string_view reading_text, const EpromImage* image)
    : shell_(shell), clock_(clock), reading_text_(reading_text), image_(image) {}

RunView::~RunView() {
  // An error that ends a run early must not leave its windows behind.
  remove_box();
  close_address_display();
}

Work RunView::work() {
  Work w{clock_};
  w.begin = [this](EpromStep step) {
    switch (step) {
      case EpromStep::set_up: break;
      case EpromStep::blank_check: shell_message(shell_, text::kBlankCheck); break;
      case EpromStep::programming:
        remove_box();
        address_.emplace(shell_, clock_);
        shell_message(shell_, text::kProgramming);
        break;
      case EpromStep::plausibility: shell_message(shell_, cp437(" Plausibilitätstest ")); break;
      case EpromStep::reading:
        remove_box();
        shell_message(shell_, reading_text_);
        break;
    }
  };
  w.progress = [this](std::size_t, std::size_t, std::uint16_t a) {
    if (address_) address_->show(a);
  };
  // Where every operation of the menus ends. An EPROM carries no job data:
  // only a burn names the job's customer.
  w.ended = [this](const OperationRecord& r) {
    const bool burn = r.operation == EpromOperation::burn;
    log_operation(shell_, operation_log_entry(r, "vaskor", image_, burn ? &shell_.data.admin : nullptr));
  };
  return w;
}

void RunView::remove_box() {
  if (address_) address_->flush();
  message_box(shell_.screen, "");
}

void RunView::close_address_display() { address_.reset(); }

}  // namespace vsk::eprom_ui
