#pragma once
// The editor's message box for each reason the core reports, and the way
// every screen shows one: error signal, box, any key.
#include <string>

#include "formats/eprom_conversion.h"
#include "model/outcome.h"
#include "screens/base/shell_context.h"

namespace vsk {

struct FailureBox {
  std::string text;       // CP437, blanks as the box shows them
  bool remove_box_first;  // a box still shown is removed before the signal
};

// The box of a reason. Reasons the editor never meets show their plain words.
FailureBox failure_box(const Outcome& outcome);

// Removes any box (when the reason asks), sounds the error signal, shows the
// box until a key is pressed and removes it; keys typed before the box shows
// are dropped. Nothing for a success.
void show_failure(ShellContext& shell, const Outcome& outcome);

// The template's failure, then the channel's, as the conversion met them.
void show_conversion_failures(ShellContext& shell, const ConversionResult& result);

}  // namespace vsk
