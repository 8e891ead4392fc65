#pragma once
// What the EPROM menus show while an operation runs: the box of each step,
// removed when the next begins, and the address display from the programming
// step on.
#include <optional>
#include <string>
#include <string_view>

#include "eprom/eprom_sequences.h"
#include "screens/base/shell_context.h"
#include "screens/eprom_windows.h"

namespace vsk::eprom_ui {

class RunView {
 public:
  // `reading_text` is the box of the reading step; `image` is the one the
  // operation burns or reads into, named in the row of the workshop's log
  // that its end leaves.
  RunView(ShellContext& shell, Clock& clock, std::string_view reading_text, const EpromImage* image = nullptr);
  ~RunView();
  RunView(const RunView&) = delete;
  RunView& operator=(const RunView&) = delete;
  // The sequence's hooks: steps shown, addresses on the display.
  Work work();
  // Removes the box on show.
  void remove_box();
  void close_address_display();

 private:
  ShellContext& shell_;
  Clock& clock_;
  std::string reading_text_;
  const EpromImage* image_;
  std::optional<AddressDisplay> address_;
};

}  // namespace vsk::eprom_ui
