#pragma once
// Filling a row of the workshop's log from what an operation worked on: the
// EPROM image, the administrative data of the job, and the clock.
#include <chrono>
#include <string_view>

#include "model/admin_data.h"
#include "model/working_image.h"
#include "platform/workshop_log.h"

namespace vsk {

using LogStart = std::chrono::steady_clock::time_point;

// A row of `program` for `operation` with the host and the user filled in.
LogEntry new_log_entry(std::string_view program, LogOperation operation);

// The end of the operation begun at `started`: the row's time and duration.
void stamp_log_entry(LogEntry& entry, LogStart started);

// What the image holds: its SHA-256, its checksum word, PROM number, software
// version, identifier code and band.
void describe_image(const EpromImage& image, LogEntry& entry);

// The job's customer, client and programmer name (made_by), where they are
// filled in.
void describe_admin(const AdminData& admin, LogEntry& entry);

// Writes the row; one whose image has no SHA-256 (libcrypto missing) is
// refused with the reason, as a log that cannot be written is.
LogStatus write_log_entry(WorkshopLog& log, const LogEntry& entry);

}  // namespace vsk
