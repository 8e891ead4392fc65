#include "screens/base/failure_box.h"

#include "formats/outcome_text.h"
#include "kit/boxes.h"
#include "kit/error_signal.h"
#include "model/cp437.h"

namespace vsk {
namespace {

const std::string kCannotOpen = "       File kan niet geopend worden   !        ";
const std::string kCannotWrite = "     File kan niet geschreven worden  !        ";
const std::string kUnknownVersion =
    "  File entspricht nicht der aktuellen Version !           Willekeurige toets verder..         ";

}  // namespace

FailureBox failure_box(const Outcome& o) {
  switch (o.reason) {
    case Reason::cannot_open:
    case Reason::cannot_create:
    case Reason::cannot_read:
    case Reason::not_a_file:
    case Reason::template_missing: return {kCannotOpen, true};
    case Reason::cannot_write: return {kCannotWrite, true};
    case Reason::unknown_version: return {kUnknownVersion, false};
    case Reason::too_short:
      return {cp437("  File ist unvollständig (zu kurz) !                      Willekeurige toets verder..         "),
              false};
    case Reason::n_too_large: return {cp437("Kann Frequenz nicht ablegen(N - Teiler zu groß)"), true};
    case Reason::no_divider: return {"Kann Frequenz nicht ablegen", true};
    default: break;
  }
  std::string words = reason_text(o);
  return {utf8_to_cp437_marked(words), true};
}

void show_failure(ShellContext& shell, const Outcome& outcome) {
  if (outcome.ok()) return;
  const FailureBox box = failure_box(outcome);
  if (box.remove_box_first) message_box(shell.screen, "");
  error_signal(shell.terminal());
  // Only a key pressed once the box shows may answer it.
  shell.terminal().discard_typed_keys();
  shell_message(shell, box.text);
  shell.terminal().read_key();
  message_box(shell.screen, "");
  shell.terminal().flush();
}

void show_conversion_failures(ShellContext& shell, const ConversionResult& result) {
  show_failure(shell, result.template_load);
  show_failure(shell, result.channels);
}

}  // namespace vsk
