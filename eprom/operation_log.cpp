#include "eprom/operation_log.h"

#include <chrono>

namespace vsk {
namespace {

LogOperation log_operation_of(EpromOperation operation) {
  switch (operation) {
    case EpromOperation::burn: return LogOperation::burn;
    case EpromOperation::read: return LogOperation::read;
    case EpromOperation::verify: return LogOperation::verify;
    case EpromOperation::blank_check: return LogOperation::blank;
    case EpromOperation::erase: return LogOperation::erase;
  }
  return LogOperation::burn;
}

}  // namespace

LogEntry operation_log_entry(const OperationRecord& record, std::string_view program, const EpromImage* image,
                             const AdminData* admin) {
  LogEntry entry = new_log_entry(program, log_operation_of(record.operation));
  entry.time_utc = utc_now_text();
  entry.duration_ms = std::chrono::duration_cast<std::chrono::milliseconds>(record.duration).count();
  entry.programmer = record.programmer;
  entry.port = record.port;
  entry.eprom_type = record.eprom_type;
  entry.result = record.ok()                                          ? LogResult::ok
                 : record.status == OperationStatus::interrupted ? LogResult::interrupted
                                                                  : LogResult::failed;
  entry.reason = record.reason;
  if (record.address) entry.address = *record.address;
  // A read that did not go through left nothing worth naming in the image.
  if (image && (record.operation != EpromOperation::read || record.ok())) describe_image(*image, entry);
  if (admin) describe_admin(*admin, entry);
  return entry;
}

}  // namespace vsk
