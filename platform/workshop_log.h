#pragma once
// The workshop's log: one row for every finished operation (EPROM burnt,
// verified, read, blank-checked or erased, a job saved or printed), in a
// database that one bench keeps in a file (SQLite) or several benches share
// on a server (PostgreSQL). Both keep the same schema and answer the same
// questions.
//
// Writing the log never changes what an operation did: a row that cannot be
// written comes back as words for the caller to tell once, and nothing is
// retried behind the caller's back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workshop_log_setting.h"

namespace vsk {

enum class LogOperation : std::uint8_t { burn, verify, read, blank, erase, save, print };
enum class LogResult : std::uint8_t { ok, failed, interrupted };

inline constexpr std::string_view kLogOperationNames[] = {"burn", "verify", "read", "blank",
                                                          "erase", "save", "print"};
inline constexpr std::string_view kLogResultNames[] = {"ok", "failed", "interrupted"};

std::string_view log_operation_name(LogOperation operation);
std::optional<LogOperation> parse_log_operation(std::string_view name);
std::string_view log_result_name(LogResult result);
std::optional<LogResult> parse_log_result(std::string_view name);

// One row. Texts are UTF-8; an empty text or an absent number is not known
// (an EPROM holds no customer, a save uses no programmer).
struct LogEntry {
  std::int64_t id = 0;       // given by the database; 0 before the row is written
  std::string time_utc;      // when it ended: "2025-03-01T09:41:07.123Z"
  std::string host;
  std::string user_name;
  std::string program;       // "vaskor", "vsk"
  LogOperation operation = LogOperation::burn;
  std::string programmer;    // "serial", "ps852"
  std::string port;          // the device, or "sim[:options]"
  std::string eprom_type;    // "2732", "2732A", "2764"
  LogResult result = LogResult::ok;
  std::string reason;        // why it failed or was interrupted
  std::optional<std::int64_t> address;  // the EPROM address reached, where it stopped
  std::string image_sha256;  // 64 lower-case hexadecimal digits of the 4096 EPROM bytes
  std::optional<std::int64_t> checksum;  // the image's 16-bit checksum word
  std::optional<std::int64_t> prom_number;
  std::string id_code;
  std::optional<std::int64_t> software_version;
  std::optional<std::int64_t> band;  // the band number, 1..5
  std::string customer;
  std::string client;
  std::string made_by;
  std::string source_file;   // the file burnt, compared, written or printed from
  std::string radio;         // the fleet's radio name
  std::int64_t duration_ms = 0;
  bool operator==(const LogEntry&) const = default;
};

// What `vsk log` asks for; every part that is set must match.
struct LogFilter {
  std::string radio;                        // the radio name, exactly
  std::optional<std::int64_t> prom_number;
  std::string customer;                     // a part of the customer, any case
  std::optional<LogOperation> operation;
  std::string since_utc;                    // time_utc >= this
  std::string before_utc;                   // time_utc < this
  std::string image_sha256;                 // exactly
  std::optional<std::int64_t> limit;        // at most so many rows
};

// Why the log could not be opened, written or read, in one line of words
// that never hold the password. Empty: it worked.
struct [[nodiscard]] LogStatus {
  std::string error;
  bool ok() const { return error.empty(); }
};

// The schema this program writes; a log of an earlier version is brought up
// to it, step by step, when it is opened.
inline constexpr int kLogSchemaVersion = 2;

class WorkshopLog {
 public:
  virtual ~WorkshopLog() = default;
  // The file, or the server's URI without its password, for messages.
  virtual std::string where() const = 0;
  // Adds the row in a transaction of its own. The first call opens the
  // database (and makes the file and schema); a failed connection is given
  // up, so that the next row tries afresh.
  virtual LogStatus write(const LogEntry& entry) = 0;
  // The rows that match, newest first (by time, then by id). A log file that
  // does not exist yet holds no rows and is not made.
  virtual LogStatus query(const LogFilter& filter, std::vector<LogEntry>& rows) = 0;
};

// The log the setting names, not yet opened; nothing for "off".
std::unique_ptr<WorkshopLog> make_workshop_log(const WorkshopLogSetting& setting);

// The current time as time_utc has it.
std::string utc_now_text();

// The name of this machine and of the user running the program, as rows
// carry them.
std::string host_name();
std::string user_name();

}  // namespace vsk
