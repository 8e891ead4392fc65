#pragma once
// The row that each operation of vsk leaves in the workshop's log.
#include <string>

#include "formats/log_entry.h"

namespace vsk::cli {

// Writes the row to the log of vaskor.conf. A log that cannot be written is
// told on one line of stderr; the operation's result stays as it is.
void log_operation(LogEntry entry, LogStart started);

// The log that vaskor.conf names, for `vsk log`; its faults are told on
// stderr. Nothing when the log is off.
std::unique_ptr<WorkshopLog> configured_log();

}  // namespace vsk::cli
