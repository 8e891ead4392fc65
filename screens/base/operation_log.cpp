#include "screens/base/operation_log.h"

#include "model/cp437.h"

namespace vsk {

LogEntry editor_log_entry(const ShellContext& shell, LogOperation operation) {
  LogEntry entry = new_log_entry("vaskor", operation);
  describe_admin(shell.data.admin, entry);
  return entry;
}

void log_operation(ShellContext& shell, const LogEntry& entry) {
  if (!shell.workshop_log) return;
  const LogStatus written = write_log_entry(*shell.workshop_log, entry);
  if (!written.ok() && !shell.workshop_log_failure_told && shell.workshop_log_failure.empty())
    shell.workshop_log_failure = written.error;
}

void tell_log_failure(ShellContext& shell) {
  if (shell.workshop_log_failure.empty() || shell.workshop_log_failure_told) return;
  shell.workshop_log_failure_told = true;
  const std::string first = shell.bars.help_first, second = shell.bars.help_second;
  shell_bars(shell, "Druk op een willekeurige toets....", "  ", 0);
  shell_notice(shell, std::string(kLogFailedText) + utf8_to_cp437_marked(shell.workshop_log_failure));
  shell.workshop_log_failure.clear();
  shell_bars(shell, first, second, 0);
}

}  // namespace vsk
