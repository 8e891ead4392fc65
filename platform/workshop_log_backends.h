#pragma once
// The two databases behind WorkshopLog (see make_workshop_log).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/workshop_log.h"

namespace vsk {

// How long a write waits for another process's transaction on the same
// SQLite file before it gives up.
inline constexpr int kSqliteBusyMs = 2000;

// A SQLite file. With `make_folders` its missing folders are made (private
// to the user) on the first write; otherwise its folder must be there.
std::unique_ptr<WorkshopLog> make_sqlite_log(std::filesystem::path file, bool make_folders);

// A PostgreSQL server by a libpq connection URI.
std::unique_ptr<WorkshopLog> make_postgres_log(std::string uri);

}  // namespace vsk
