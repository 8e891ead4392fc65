#pragma once
// The SQLite calls of the workshop's log, from the library loaded when the
// log is first used: linked, libsqlite3 (bound at load) would add to every
// start of the programs, and most runs write no row.
#include <sqlite3.h>

#include <string>

namespace vsk {

struct SqliteCalls {
  decltype(&::sqlite3_open_v2) open_v2;
  decltype(&::sqlite3_close_v2) close_v2;
  decltype(&::sqlite3_busy_timeout) busy_timeout;
  decltype(&::sqlite3_file_control) file_control;
  decltype(&::sqlite3_exec) exec;
  decltype(&::sqlite3_errmsg) errmsg;
  decltype(&::sqlite3_system_errno) system_errno;
  decltype(&::sqlite3_prepare_v2) prepare_v2;
  decltype(&::sqlite3_prepare_v3) prepare_v3;
  decltype(&::sqlite3_step) step;
  decltype(&::sqlite3_reset) reset;
  decltype(&::sqlite3_finalize) finalize;
  decltype(&::sqlite3_column_int) column_int;
  decltype(&::sqlite3_column_type) column_type;
  decltype(&::sqlite3_column_text) column_text;
  decltype(&::sqlite3_column_bytes) column_bytes;
  decltype(&::sqlite3_column_count) column_count;
  decltype(&::sqlite3_bind_text) bind_text;
  decltype(&::sqlite3_bind_null) bind_null;
};

// libsqlite3.so.0's calls, loaded once; nothing and the reason in `why`
// when it cannot be loaded or lacks one.
const SqliteCalls* sqlite_calls(std::string& why);

}  // namespace vsk
