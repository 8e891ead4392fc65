// The workshop's log on a PostgreSQL server, shared by several benches. The
// password comes from the URI, the password file (PGPASSFILE, ~/.pgpass) or
// PGPASSWORD, as libpq finds it; no message of ours holds it.
#include "platform/libpq_calls.h"
#include "platform/workshop_log_backends.h"
#include "platform/workshop_log_setting.h"
#include "platform/workshop_log_sql.h"

namespace vsk {
namespace {

using log_sql::Dialect;

// A server that does not answer is given up after this long, unless the URI
// says otherwise.
constexpr const char* kConnectTimeoutSeconds = "5";
// Serialises the schema's migrations between benches.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7624471)";

class Result {
 public:
  Result(const LibpqCalls& pq, PGresult* r) : pq_(pq), r_(r) {}
  ~Result() { pq_.clear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return r_; }
  ExecStatusType status() const { return pq_.resultStatus(r_); }

 private:
  const LibpqCalls& pq_;
  PGresult* r_;
};

void ignore_notice(void*, const char*) {}

class PostgresLog final : public WorkshopLog, private log_sql::Session {
 public:
  explicit PostgresLog(std::string uri) : uri_(std::move(uri)) {}
  ~PostgresLog() override { close(); }
  PostgresLog(const PostgresLog&) = delete;
  PostgresLog& operator=(const PostgresLog&) = delete;

  std::string where() const override { return redact_uri(uri_); }

  LogStatus write(const LogEntry& entry) override {
    if (std::string why = connect(); !why.empty()) return failed("write", why);
    if (schema_ > kLogSchemaVersion) return failed("write", log_sql::newer_schema_text(schema_));
    const log_sql::Values values = log_sql::row_values(entry);
    std::vector<const char*> params;
    for (const auto& v : values) params.push_back(v ? v->c_str() : nullptr);
    const std::string sql = log_sql::insert_statement(Dialect::postgresql);
    // One statement, one transaction of its own.
    Result r(*pq_, pq_->execParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(),
                                   nullptr, nullptr, 0));
    if (r.status() != PGRES_COMMAND_OK) return dropped("write", error_text(r.get()));
    return {};
  }

  LogStatus query(const LogFilter& filter, std::vector<LogEntry>& rows) override {
    rows.clear();
    if (std::string why = connect(); !why.empty()) return failed("read", why);
    const log_sql::Select q = log_sql::select_statement(filter, Dialect::postgresql);
    std::vector<const char*> params;
    for (const auto& p : q.params) params.push_back(p.c_str());
    Result r(*pq_, pq_->execParams(conn_, q.sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(),
                                   nullptr, nullptr, 0));
    if (r.status() != PGRES_TUPLES_OK) return dropped("read", error_text(r.get()));
    const int columns = pq_->nfields(r.get());
    log_sql::Values values(static_cast<std::size_t>(columns));
    for (int row = 0; row < pq_->ntuples(r.get()); ++row) {
      for (int c = 0; c < columns; ++c) {
        if (pq_->getisnull(r.get(), row, c)) values[static_cast<std::size_t>(c)].reset();
        else values[static_cast<std::size_t>(c)] = std::string(
            pq_->getvalue(r.get(), row, c), static_cast<std::size_t>(pq_->getlength(r.get(), row, c)));
      }
      rows.push_back(log_sql::entry_from(values));
    }
    return {};
  }

 private:
  LogStatus failed(const char* verb, const std::string& why) const {
    return {std::string("cannot ") + verb + " the workshop's log " + where() + ": " + why};
  }
  // A connection that failed a statement is not kept: the next row connects afresh.
  LogStatus dropped(const char* verb, const std::string& why) {
    close();
    return failed(verb, why);
  }

  std::string redacted(std::string_view text) const { return redact_password(log_sql::one_line(text), uri_); }
  std::string error_text(const PGresult* r = nullptr) const {
    const char* text = r ? pq_->resultErrorMessage(r) : nullptr;
    if (text == nullptr || *text == '\0') text = conn_ ? pq_->errorMessage(conn_) : "out of memory";
    return redacted(text);
  }

  std::string connect() {
    if (conn_) return {};
    if (pq_ == nullptr) {
      std::string why;
      pq_ = libpq_calls(why);
      if (pq_ == nullptr) return why;
    }
    // The URI's own connect_timeout overrides the one before it; the
    // encoding after it is ours, since every text of the rows is UTF-8.
    const char* keys[] = {"connect_timeout", "dbname", "client_encoding", "fallback_application_name", nullptr};
    const char* values[] = {kConnectTimeoutSeconds, uri_.c_str(), "UTF8", "vaskor", nullptr};
    conn_ = pq_->connectdbParams(keys, values, 1);
    if (conn_ == nullptr) return "out of memory";
    if (pq_->status(conn_) != CONNECTION_OK) {
      std::string why = error_text();
      close();
      return why;
    }
    pq_->setNoticeProcessor(conn_, ignore_notice, nullptr);
    if (LogStatus s = log_sql::bring_schema_up(*this, Dialect::postgresql, schema_); !s.ok()) {
      close();
      return s.error;
    }
    return {};
  }

  void close() {
    if (conn_) pq_->finish(conn_);
    conn_ = nullptr;
  }

  // log_sql::Session
  LogStatus exec(const std::string& sql) override {
    Result r(*pq_, pq_->exec(conn_, sql.c_str()));
    if (r.status() != PGRES_COMMAND_OK && r.status() != PGRES_TUPLES_OK) return {error_text(r.get())};
    return {};
  }
  LogStatus begin_exclusive() override {
    if (LogStatus s = exec("BEGIN"); !s.ok()) return s;
    return exec(kMigrationLock);
  }
  LogStatus read_version(std::optional<int>& version) override {
    version.reset();
    Result t(*pq_, pq_->exec(conn_, "SELECT to_regclass('vaskor_log_schema') IS NOT NULL"));
    if (t.status() != PGRES_TUPLES_OK || pq_->ntuples(t.get()) != 1) return {error_text(t.get())};
    if (std::string_view(pq_->getvalue(t.get(), 0, 0)) != "t") return {};
    Result v(*pq_, pq_->exec(conn_, "SELECT max(version) FROM vaskor_log_schema"));
    if (v.status() != PGRES_TUPLES_OK || pq_->ntuples(v.get()) != 1) return {error_text(v.get())};
    if (!pq_->getisnull(v.get(), 0, 0)) version = std::atoi(pq_->getvalue(v.get(), 0, 0));
    return {};
  }

  std::string uri_;
  const LibpqCalls* pq_ = nullptr;  // loaded with the first connection
  PGconn* conn_ = nullptr;
  int schema_ = 0;
};

}  // namespace

std::unique_ptr<WorkshopLog> make_postgres_log(std::string uri) { return std::make_unique<PostgresLog>(std::move(uri)); }

}  // namespace vsk
