#pragma once
// The row that each operation of the editor leaves in the workshop's log,
// and the box of a log that cannot be written, once the operation has shown
// its own result.
#include <string_view>

#include "formats/log_entry.h"
#include "screens/base/shell_context.h"

namespace vsk {

// The box of a log that cannot be written; the reason follows it.
inline constexpr std::string_view kLogFailedText = "Fout : Logboek kan niet geschreven worden ! ";

// A row of the editor for `operation`, with the job's customer, client and
// programmer name.
LogEntry editor_log_entry(const ShellContext& shell, LogOperation operation);

// Writes the row (its time and duration filled in). The first row of the
// session that cannot be written is kept for tell_log_failure; the
// operation's own result is never touched.
void log_operation(ShellContext& shell, const LogEntry& entry);

// The box of the first row of the session that could not be written, once
// (a key removes it, the help bar comes back as it was); nothing otherwise.
void tell_log_failure(ShellContext& shell);

}  // namespace vsk
