#include "apps/vsk/log_row.h"

#include <iostream>

#include "model/cp437.h"
#include "platform/settings.h"

namespace vsk::cli {
namespace {

WorkshopLogSetting log_setting(bool tell_faults) {
  std::vector<std::string> errors;
  const Settings settings = load_settings(find_settings_file(), errors);
  if (tell_faults)
    for (const auto& e : errors) std::cerr << "vsk: " << cp437_to_utf8(e) << '\n';
  return settings.workshop_log;
}

}  // namespace

void log_operation(LogEntry entry, LogStart started) {
  stamp_log_entry(entry, started);
  entry.program = "vsk";
  // The command told the settings' faults already.
  const auto log = make_workshop_log(log_setting(false));
  if (!log) return;
  if (const LogStatus written = log->write(entry); !written.ok())
    std::cerr << "vsk: " << written.error << " (the " << log_operation_name(entry.operation)
              << " itself is not affected)\n";
}

std::unique_ptr<WorkshopLog> configured_log() { return make_workshop_log(log_setting(true)); }

}  // namespace vsk::cli
