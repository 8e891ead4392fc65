#pragma once
// A database of its own on the PostgreSQL server that the test command
// starts: VASKOR_TEST_POSTGRES names the server ("postgresql://USER@HOST:PORT",
// no database), PGPASSFILE its password. Without it the tests that need a
// server are skipped.
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vsk::test {

inline std::string postgres_server() {
  const char* uri = std::getenv("VASKOR_TEST_POSTGRES");
  return uri ? uri : "";
}

// Runs `sql` on the database of `uri`; the first value of the first row
// ("" for none). std::runtime_error with the server's words on failure.
inline std::string postgres_value(const std::string& uri, const std::string& sql) {
  PGconn* conn = PQconnectdb(uri.c_str());
  std::string error, value;
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
  } else {
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0) value = PQgetvalue(r, 0, 0);
    else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) error = PQresultErrorMessage(r);
    PQclear(r);
  }
  PQfinish(conn);
  if (!error.empty()) throw std::runtime_error(sql + ": " + error);
  return value;
}

class PostgresDatabase {
 public:
  PostgresDatabase() : server_(postgres_server()) {
    static int serial = 0;
    name_ = "vsk_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    postgres_value(server_ + "/postgres", "CREATE DATABASE " + name_);
  }
  ~PostgresDatabase() {
    try {
      postgres_value(server_ + "/postgres", "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
      // The server is stopped and removed at the end of the run anyway.
    }
  }
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  std::string uri() const { return server_ + "/" + name_; }
  std::string value(const std::string& sql) const { return postgres_value(uri(), sql); }

 private:
  std::string server_;
  std::string name_;
};

}  // namespace vsk::test
