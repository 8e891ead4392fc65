// The backend the workshop_log setting names.
#include "platform/workshop_log.h"
#include "platform/workshop_log_backends.h"

namespace vsk {

std::unique_ptr<WorkshopLog> make_workshop_log(const WorkshopLogSetting& setting) {
  switch (setting.kind) {
    case LogKind::off: return nullptr;
    case LogKind::postgresql: return make_postgres_log(setting.target);
    case LogKind::sqlite: break;
  }
  if (!setting.target.empty()) return make_sqlite_log(setting.target, false);
  return make_sqlite_log(default_log_file(), true);
}

}  // namespace vsk
