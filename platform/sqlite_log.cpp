// The workshop's log in a SQLite file: WAL, so that a reader never holds up
// a bench that writes, and a crash of the writer loses at most the row it was
// writing; one short transaction per row.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>

#include "platform/sqlite_calls.h"
#include "platform/workshop_log_backends.h"
#include "platform/workshop_log_sql.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using log_sql::Dialect;

// SQLite's calls, for use once connect() has loaded them.
const SqliteCalls& sq() {
  std::string unused;
  return *sqlite_calls(unused);
}

// The folders up to `folder`, those missing made private to the user.
std::string make_private_folders(const fs::path& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  if (std::string why = make_private_folders(folder.parent_path()); !why.empty()) return why;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return "cannot make the folder " + folder.string() + ": " + std::strerror(errno);
  return {};
}

class Statement {
 public:
  Statement() = default;
  ~Statement() {
    if (stmt_) sq().finalize(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt** out() { return &stmt_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteLog final : public WorkshopLog, private log_sql::Session {
 public:
  SqliteLog(fs::path file, bool make_folders) : file_(std::move(file)), make_folders_(make_folders) {}
  ~SqliteLog() override { close(); }
  SqliteLog(const SqliteLog&) = delete;
  SqliteLog& operator=(const SqliteLog&) = delete;

  std::string where() const override { return file_.string(); }

  LogStatus write(const LogEntry& entry) override {
    if (std::string why = connect(true); !why.empty()) return failed("write", why);
    if (schema_ > kLogSchemaVersion) return failed("write", log_sql::newer_schema_text(schema_));
    if (std::string why = insert(entry); !why.empty()) {
      // A broken connection is not kept: the next row opens the file afresh.
      close();
      return failed("write", why);
    }
    return {};
  }

  LogStatus query(const LogFilter& filter, std::vector<LogEntry>& rows) override {
    rows.clear();
    std::error_code ec;
    if (!db_ && !fs::exists(file_, ec)) return {};
    if (std::string why = connect(false); !why.empty()) return failed("read", why);
    if (std::string why = select(filter, rows); !why.empty()) {
      close();
      return failed("read", why);
    }
    return {};
  }

 private:
  LogStatus failed(const char* verb, const std::string& why) const {
    const std::string place = file_.empty() ? std::string() : " " + file_.string();
    return {std::string("cannot ") + verb + " the workshop's log" + place + ": " + why};
  }

  std::string error_text() const {
    std::string text = sq().errmsg(db_);
    if (const int e = sq().system_errno(db_); e != 0) text += std::string(" (") + std::strerror(e) + ")";
    return log_sql::one_line(text);
  }

  std::string connect(bool create) {
    if (db_) return {};
    if (file_.empty()) return "it has no place: neither XDG_DATA_HOME nor HOME is set";
    if (std::string why; sqlite_calls(why) == nullptr) return why;
    if (make_folders_ && create) {
      if (std::string why = make_private_folders(file_.parent_path()); !why.empty()) return why;
    } else if (std::error_code ec; !file_.parent_path().empty() && !fs::is_directory(file_.parent_path(), ec)) {
      return "its folder " + file_.parent_path().string() + " does not exist";
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sq().open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string why = db_ ? error_text() : "out of memory";
      close();
      return why;
    }
    sq().busy_timeout(db_, kSqliteBusyMs);
    // The write-ahead file stays between processes, emptied by the
    // checkpoint of the last one to close (journal_size_limit): making and
    // removing it for each run of vsk would cost more waits for the disk.
    int persist = 1;
    sq().file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    std::string why = exec_waiting("PRAGMA journal_mode=WAL");
    if (why.empty()) why = exec_text("PRAGMA synchronous=NORMAL");
    if (why.empty()) why = exec_text("PRAGMA journal_size_limit=0");
    if (why.empty()) {
      if (LogStatus s = log_sql::bring_schema_up(*this, Dialect::sqlite, schema_); !s.ok()) why = s.error;
    }
    if (!why.empty()) close();
    return why;
  }

  void close() {
    insert_.reset();
    if (db_) sq().close_v2(db_);
    db_ = nullptr;
  }

  // Turning a new file into WAL needs it alone, and SQLite gives up at once
  // when another process is making it too: wait as long as for any lock.
  std::string exec_waiting(const std::string& sql) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSqliteBusyMs);
    for (;;) {
      const int rc = sq().exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return {};
      if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until) return error_text();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string exec_text(const std::string& sql) {
    if (sq().exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return error_text();
    return {};
  }

  // log_sql::Session
  LogStatus exec(const std::string& sql) override { return {exec_text(sql)}; }
  LogStatus begin_exclusive() override { return {exec_text("BEGIN IMMEDIATE")}; }
  LogStatus read_version(std::optional<int>& version) override {
    version.reset();
    Statement st;
    const char* sql =
        "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'vaskor_log_schema')";
    if (sq().prepare_v2(db_, sql, -1, st.out(), nullptr) != SQLITE_OK || sq().step(st.get()) != SQLITE_ROW)
      return {error_text()};
    if (sq().column_int(st.get(), 0) == 0) return {};
    Statement v;
    if (sq().prepare_v2(db_, "SELECT max(version) FROM vaskor_log_schema", -1, v.out(), nullptr) != SQLITE_OK ||
        sq().step(v.get()) != SQLITE_ROW)
      return {error_text()};
    if (sq().column_type(v.get(), 0) != SQLITE_NULL) version = sq().column_int(v.get(), 0);
    return {};
  }

  std::string insert(const LogEntry& entry) {
    if (!insert_) {
      insert_ = std::make_unique<Statement>();
      const std::string sql = log_sql::insert_statement(Dialect::sqlite);
      if (sq().prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, insert_->out(), nullptr) != SQLITE_OK)
        return error_text();
    }
    sqlite3_stmt* st = insert_->get();
    sq().reset(st);
    const log_sql::Values values = log_sql::row_values(entry);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      if (values[i]) sq().bind_text(st, at, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
      else sq().bind_null(st, at);
    }
    if (std::string why = exec_text("BEGIN IMMEDIATE"); !why.empty()) return why;
    if (sq().step(st) != SQLITE_DONE) {
      std::string why = error_text();
      sq().reset(st);
      (void)exec_text("ROLLBACK");
      return why;
    }
    sq().reset(st);
    if (std::string why = exec_text("COMMIT"); !why.empty()) {
      (void)exec_text("ROLLBACK");
      return why;
    }
    return {};
  }

  std::string select(const LogFilter& filter, std::vector<LogEntry>& rows) {
    const log_sql::Select q = log_sql::select_statement(filter, Dialect::sqlite);
    Statement st;
    if (sq().prepare_v2(db_, q.sql.c_str(), -1, st.out(), nullptr) != SQLITE_OK) return error_text();
    for (std::size_t i = 0; i < q.params.size(); ++i)
      sq().bind_text(st.get(), static_cast<int>(i + 1), q.params[i].data(), static_cast<int>(q.params[i].size()),
                        SQLITE_TRANSIENT);
    const int columns = sq().column_count(st.get());
    log_sql::Values values(static_cast<std::size_t>(columns));
    int rc = 0;
    while ((rc = sq().step(st.get())) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        const auto* text = reinterpret_cast<const char*>(sq().column_text(st.get(), c));
        if (text) values[static_cast<std::size_t>(c)] = std::string(text, static_cast<std::size_t>(sq().column_bytes(st.get(), c)));
        else values[static_cast<std::size_t>(c)].reset();
      }
      rows.push_back(log_sql::entry_from(values));
    }
    if (rc != SQLITE_DONE) return error_text();
    return {};
  }

  fs::path file_;
  bool make_folders_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> insert_;
  int schema_ = 0;
};

}  // namespace

std::unique_ptr<WorkshopLog> make_sqlite_log(std::filesystem::path file, bool make_folders) {
  return std::make_unique<SqliteLog>(std::move(file), make_folders);
}

}  // namespace vsk
