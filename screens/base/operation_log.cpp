#include "screens/base/operation_log.h"

#include "model/cp437.h"

namespace vsk {

LogEntry editor_log_entry(const ShellContext& shell, LogOperation operation) {
  LogEntry entry = new_log_entry("vaskor", operation);
  describe_admin(shell.data.admin, entry);
  return entry;
}

void log_operation(ShellContext& shell, LogEntry entry, LogStart started) {
  if (!shell.workshop_log) return;
  stamp_log_entry(entry, started);
  const LogStatus written = shell.workshop_log->write(entry);
  if (written.ok() || shell.workshop_log_failure_told) return;
  shell.workshop_log_failure_told = true;
  const std::string first = shell.bars.help_first, second = shell.bars.help_second;
  shell_bars(shell, "Druk op een willekeurige toets....", "  ", 0);
  shell_notice(shell, std::string(log_failed_text) + utf8_to_cp437_marked(written.error));
  shell_bars(shell, first, second, 0);
}

}  // namespace vsk
