#include "apps/vsk/log_row.h"

#include <iostream>

#include "eprom/operation_log.h"
#include "formats/file_formats.h"
#include "formats/parameter_set.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "platform/local_date.h"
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

std::optional<AdminData> admin_of_file(const std::filesystem::path& file) {
  if (file.empty()) return std::nullopt;
  WorkingData data;
  FormatTaken taken;
  if (!load_parameter_set(file, data, local_today(), &taken).ok() || !taken.format ||
      taken.format->holds == Holds::image)
    return std::nullopt;
  return data.admin;
}

void log_eprom_operation(const OperationRecord& record, const LogRow& row) {
  LogEntry entry = operation_log_entry(record, "vsk", row.image, row.admin ? &*row.admin : nullptr);
  std::error_code ec;
  if (!row.source_file.empty()) entry.source_file = std::filesystem::absolute(row.source_file, ec).string();
  entry.radio = row.radio;
  // The command told the settings' faults already.
  const auto log = make_workshop_log(log_setting(false));
  if (!log) return;
  if (const LogStatus written = write_log_entry(*log, entry); !written.ok())
    std::cerr << "vsk: " << written.error << " (the " << log_operation_name(entry.operation)
              << " itself is not affected)\n";
}

std::unique_ptr<WorkshopLog> configured_log() { return make_workshop_log(log_setting(true)); }

}  // namespace vsk::cli
