#pragma once
// The row of the workshop's log that an EPROM operation leaves, from the
// record of its end.
#include <string_view>

#include "eprom/operation_record.h"
#include "formats/log_entry.h"

namespace vsk {

// What was done on which programmer, how it ended and why, where it stopped
// and how long it took; with the image (burnt or compared; a read's once it
// went through) and the job's administrative data where the caller has them.
LogEntry operation_log_entry(const OperationRecord& record, std::string_view program, const EpromImage* image,
                             const AdminData* admin);

}  // namespace vsk
