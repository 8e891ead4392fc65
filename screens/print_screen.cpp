#include "screens/print_screen.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "kit/boxes.h"
#include "model/cp437.h"
#include "screens/base/failure_box.h"
#include "screens/base/operation_log.h"
#include "screens/printed_pages.h"

namespace vsk {
namespace {

// The message of the first status bit that is set, tested in the order
// time-out, I/O error, out of paper; nothing when the printer is ready.
std::optional<std::string> status_message(std::uint8_t bits) {
  if (bits & printer_bits::kTimeout) return "Printer kan OFFLINE staan ! !\n\n" + cp437("Bitte überprüfen !");
  if (bits & printer_bits::kIoError) return "Printer niet of foutief aangesloten    \n\nCorrigeren a.u.b.!    ";
  if (bits & printer_bits::kOutOfPaper) return "Printer niet of foutief aangesloten    \n\nHerstellen a.u b. !   ";
  return std::nullopt;
}

void menu_bars(ShellContext& shell) { shell_bars(shell, bar_texts::kMenuFirst, bar_texts::kMenuSecond, 0); }

// Tests the printer until it is ready ("Verder" or ESC test again); false
// for "Stoppen".
bool printer_ready(ShellContext& shell, Printer& printer) {
  std::string told;  // a reason is shown once, not on every retry
  for (;;) {
    const PrinterStatus status = printer.status();
    const auto message = status_message(status.bits);
    if (!message) return true;
    if (!status.reason.empty() && status.reason != told) {
      shell_bars(shell, "Druk op een willekeurige toets....", "  ", 0);
      shell_notice(shell, utf8_to_cp437_marked(status.reason));
      told = status.reason;
    }
    shell_bars(shell, "  Kiezen met de cursor    Starten met RETURN   ", " ", 0);
    const int chosen =
        choice_box(shell.screen, *message, "Verder\nStoppen", -1, -1, 2, 40, shell.attr(pal::kChoiceBox), 0);
    if (chosen == 2) return false;
  }
}

void print_failed(ShellContext& shell, const PrintResult& result) {
  shell_bars(shell, "Druk op een willekeurige toets....", "  ", 0);
  const std::string text = "Fout : Afdrukken mislukt ! " + describe(result);
  shell_notice(shell, utf8_to_cp437_marked(text));
}

// The row of a print: the image printed, the job, and the printer as the port.
LogEntry print_log_entry(const ShellContext& shell, const PrintResult& result) {
  LogEntry entry = editor_log_entry(shell, LogOperation::print);
  EpromImage image{};
  std::copy_n(shell.data.image.begin(), image.size(), image.begin());
  describe_image(image, entry);
  entry.port = result.target;
  if (!result.ok()) {
    entry.result = LogResult::failed;
    entry.reason = describe(result);
  }
  return entry;
}

}  // namespace

void print_parameters(ShellContext& shell, Printer& printer) {
  shell_bars(shell, " ", " ", 0);
  if (!printer_ready(shell, printer)) {
    menu_bars(shell);
    return;
  }
  // The pages show the values as the EPROM will hold them; a conversion that
  // cannot complete has told why, and nothing is sent.
  const ConversionResult converted = convert_to_eprom_format(shell.data, shell.folders, shell.feedback);
  show_conversion_failures(shell, converted);
  if (!converted.converted()) {
    menu_bars(shell);
    return;
  }
  decode_image(shell.data, shell.feedback);
  shell_message(shell, "         Bitte warten !   Afdruk loopt            ");
  mark_unused_ack_code(shell.data);
  const LogStart started = std::chrono::steady_clock::now();
  const PrintResult result = printer.print(printed_pages(shell.data));
  message_box(shell.screen, "");
  if (!result.ok()) print_failed(shell, result);
  menu_bars(shell);
  LogEntry row = print_log_entry(shell, result);
  stamp_log_entry(row, started);
  log_operation(shell, row);
  tell_log_failure(shell);
}

void print_screen(ShellContext& shell) {
  const auto printer = make_printer(shell.settings.printer);
  print_parameters(shell, *printer);
}

}  // namespace vsk
