#pragma once
// What the two databases of the workshop's log share: the schema with its
// migrations, the columns of a row, and the statements that add and find
// rows. Every value travels as text (or NULL); each database converts it by
// its column's type.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workshop_log.h"

namespace vsk::log_sql {

enum class Dialect { sqlite, postgresql };

inline constexpr std::string_view kRowTable = "operations";
inline constexpr std::string_view kVersionTable = "vaskor_log_schema";

// The statements that take the schema from version - 1 to `version`
// (1..kLogSchemaVersion).
std::vector<std::string> migration(int version, Dialect dialect);

// The columns of a row after `id`, in the order of row_values().
std::span<const std::string_view> column_names();
// Whether the column (an index into column_names()) holds a number.
bool column_is_number(std::size_t index);

using Values = std::vector<std::optional<std::string>>;
Values row_values(const LogEntry& entry);
// A row read back: `id` first, then the columns of column_names().
LogEntry entry_from(const Values& values);

// "$1" or "?1".
std::string placeholder(Dialect dialect, std::size_t number);

std::string insert_statement(Dialect dialect);

struct Select {
  std::string sql;
  std::vector<std::string> params;
};
Select select_statement(const LogFilter& filter, Dialect dialect);

// One database connection as the migrations need it.
class Session {
 public:
  virtual ~Session() = default;
  virtual LogStatus exec(const std::string& sql) = 0;
  // The version row; nothing when the version table is not there or empty.
  virtual LogStatus read_version(std::optional<int>& version) = 0;
  // Begins a transaction that no other process migrates beside.
  virtual LogStatus begin_exclusive() = 0;
};

// Brings the schema up to kLogSchemaVersion, each missing step in order, in
// one transaction; `found` is the version found (0 for an empty database).
// A newer schema is left as it is.
LogStatus bring_schema_up(Session& session, Dialect dialect, int& found);

// Words for a schema newer than this program's.
std::string newer_schema_text(int version);

// Several lines of a database's message as one.
std::string one_line(std::string_view text);

}  // namespace vsk::log_sql
