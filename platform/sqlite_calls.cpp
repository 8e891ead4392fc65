#include "platform/sqlite_calls.h"

#include <optional>

#include "platform/loaded_library.h"

namespace vsk {

const SqliteCalls* sqlite_calls(std::string& why) {
  struct Loaded {
    SqliteCalls calls{};
    std::string why;  // empty once loaded
  };
  static const Loaded loaded = [] {
    Loaded l;
    const auto slot = [](auto& fn) { return reinterpret_cast<void**>(&fn); };
    const WantedCall calls[] = {
        {"sqlite3_open_v2", slot(l.calls.open_v2)},
        {"sqlite3_close_v2", slot(l.calls.close_v2)},
        {"sqlite3_busy_timeout", slot(l.calls.busy_timeout)},
        {"sqlite3_file_control", slot(l.calls.file_control)},
        {"sqlite3_exec", slot(l.calls.exec)},
        {"sqlite3_errmsg", slot(l.calls.errmsg)},
        {"sqlite3_system_errno", slot(l.calls.system_errno)},
        {"sqlite3_prepare_v2", slot(l.calls.prepare_v2)},
        {"sqlite3_prepare_v3", slot(l.calls.prepare_v3)},
        {"sqlite3_step", slot(l.calls.step)},
        {"sqlite3_reset", slot(l.calls.reset)},
        {"sqlite3_finalize", slot(l.calls.finalize)},
        {"sqlite3_column_int", slot(l.calls.column_int)},
        {"sqlite3_column_type", slot(l.calls.column_type)},
        {"sqlite3_column_text", slot(l.calls.column_text)},
        {"sqlite3_column_bytes", slot(l.calls.column_bytes)},
        {"sqlite3_column_count", slot(l.calls.column_count)},
        {"sqlite3_bind_text", slot(l.calls.bind_text)},
        {"sqlite3_bind_null", slot(l.calls.bind_null)},
    };
    if (!load_library_calls("libsqlite3.so.0", "the SQLite library", calls, l.why) &&
        l.why.find("cannot be loaded") != std::string::npos)
      l.why += "; the package libsqlite3-0 holds it";
    return l;
  }();
  if (!loaded.why.empty()) {
    why = loaded.why;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace vsk
