#pragma once
// The row that each EPROM operation of vsk leaves in the workshop's log.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "eprom/operation_record.h"
#include "model/admin_data.h"
#include "model/working_image.h"
#include "platform/workshop_log.h"

namespace vsk::cli {

// What a command knows of its operation besides the record of its end.
struct LogRow {
  const EpromImage* image = nullptr;  // burnt or compared; read into (named once the read went through)
  std::string source_file;
  std::string radio;                 // the fleet's radio
  std::optional<AdminData> admin;    // the job of the file
};

// The job data of a data file or parameter set; nothing for an image or a
// file that cannot be read.
std::optional<AdminData> admin_of_file(const std::filesystem::path& file);

// Writes the row to the log of vaskor.conf. A log that cannot be written is
// told on one line of stderr; the operation's result stays as it is.
void log_eprom_operation(const OperationRecord& record, const LogRow& row);

// The log that vaskor.conf names, for `vsk log`; its faults are told on
// stderr. Nothing when the log is off.
std::unique_ptr<WorkshopLog> configured_log();

}  // namespace vsk::cli
