// The workshop's log. Targets: a row costs an operation at most 1 ms on a
// local disk (max_us), whether the program keeps the log open (vaskor) or
// opens it for the one row (vsk); each question of vsk log takes under 50 ms
// on a log of 100,000 rows.
//
// The SQLite file is made in the folder of $VASKOR_BENCH_DIR, else in the
// current folder (a local disk, not the page cache: the disk is what counts).
// With VASKOR_TEST_POSTGRES (see scripts/postgres-test-server.sh) the same
// runs on the server.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "platform/workshop_log.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

constexpr int kRows = 100'000;

fs::path bench_dir() {
  const char* dir = std::getenv("VASKOR_BENCH_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

std::string server() {
  const char* uri = std::getenv("VASKOR_TEST_POSTGRES");
  return uri ? uri : "";
}

// A new empty database `name` on the server; its URI.
std::string fresh_database(const std::string& name) {
  PGconn* conn = PQconnectdb((server() + "/postgres").c_str());
  for (const std::string& sql : {"DROP DATABASE IF EXISTS " + name + " WITH (FORCE)", "CREATE DATABASE " + name})
    PQclear(PQexec(conn, sql.c_str()));
  PQfinish(conn);
  return server() + "/" + name;
}

LogEntry sample_row(std::mt19937& random, int i) {
  LogEntry e;
  // Three years of a busy workshop, in order.
  const std::int64_t seconds = 1'700'000'000 + static_cast<std::int64_t>(i) * 950;
  char time[40];
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
  e.time_utc = time;
  e.host = "bench-" + std::to_string(random() % 6);
  e.user_name = "tech" + std::to_string(random() % 12);
  e.program = random() % 3 ? "vsk" : "vaskor";
  e.operation = static_cast<LogOperation>(random() % std::size(kLogOperationNames));
  e.result = random() % 20 ? LogResult::ok : LogResult::failed;
  e.programmer = "serial";
  e.port = "/dev/ttyUSB0";
  e.eprom_type = "2732";
  const int radio = static_cast<int>(random() % 20'000);
  e.prom_number = 10'000 + radio;
  e.radio = "R" + std::to_string(radio);
  e.customer = "Kunde " + std::to_string(random() % 300) + " GmbH";
  e.checksum = radio * 7 % 65536;
  char sha[65];
  std::snprintf(sha, sizeof sha, "%064x", radio);
  e.image_sha256 = sha;
  e.duration_ms = 20'000 + random() % 50'000;
  return e;
}

// One log of 100,000 rows per database, made once.
WorkshopLogSetting filled_log(bool on_server) {
  static std::map<bool, WorkshopLogSetting> made;
  if (made.contains(on_server)) return made[on_server];
  WorkshopLogSetting setting;
  if (on_server) {
    setting = {LogKind::postgresql, fresh_database("vsk_bench_100k")};
  } else {
    const fs::path file = bench_dir() / "bench-100k.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    setting = {LogKind::sqlite, file.string()};
  }
  const auto log = make_workshop_log(setting);
  std::mt19937 random(7);
  for (int i = 0; i < kRows; ++i)
    if (!log->write(sample_row(random, i)).ok()) throw std::runtime_error("cannot fill the log");
  return made[on_server] = setting;
}

// Each question of vsk log, on the log of 100,000 rows.
struct Question {
  const char* name;
  LogFilter filter;
};

std::vector<Question> questions() {
  std::vector<Question> q(8);
  q[0] = {"prom", {}};
  q[0].filter.prom_number = 10'042;
  q[1] = {"radio", {}};
  q[1].filter.radio = "R4711";
  q[2] = {"customer", {}};
  q[2].filter.customer = "kunde 17 ";
  q[3] = {"operation_limit_50", {}};
  q[3].filter.operation = LogOperation::verify;
  q[3].filter.limit = 50;
  q[4] = {"one_day", {}};
  q[4].filter.since_utc = "2024-06-01T00:00:00.000Z";
  q[4].filter.before_utc = "2024-06-02T00:00:00.000Z";
  q[5] = {"image", {}};
  q[5].filter.image_sha256 = std::string(60, '0') + "1267";
  q[6] = {"newest_100", {}};
  q[6].filter.limit = 100;
  q[7] = {"customer_none", {}};
  q[7].filter.customer = "nobody of that name";
  return q;
}

void BM_Question(benchmark::State& state, bool on_server, std::size_t which) {
  if (on_server && server().empty()) {
    state.SkipWithError("VASKOR_TEST_POSTGRES is not set");
    return;
  }
  const auto log = make_workshop_log(filled_log(on_server));
  const Question q = questions()[which];
  std::vector<LogEntry> rows;
  for (auto _ : state) {
    if (!log->query(q.filter, rows).ok()) state.SkipWithError("query failed");
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}

// A row written; `fresh` opens the log for it as vsk does.
void BM_WriteRow(benchmark::State& state, bool on_server, bool fresh) {
  if (on_server && server().empty()) {
    state.SkipWithError("VASKOR_TEST_POSTGRES is not set");
    return;
  }
  const fs::path file = bench_dir() / "bench-write.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  const WorkshopLogSetting setting =
      on_server ? WorkshopLogSetting{LogKind::postgresql, fresh_database("vsk_bench_write")}
                : WorkshopLogSetting{LogKind::sqlite, file.string()};
  std::mt19937 random(11);
  auto log = make_workshop_log(setting);
  if (!log->write(sample_row(random, 0)).ok()) state.SkipWithError("cannot write");
  double max_us = 0;
  int i = 1;
  for (auto _ : state) {
    const LogEntry row = sample_row(random, i++);
    const auto begun = std::chrono::steady_clock::now();
    if (fresh) log = make_workshop_log(setting);
    if (!log->write(row).ok()) state.SkipWithError("write failed");
    if (fresh) log.reset();
    const auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begun).count();
    max_us = std::max(max_us, took);
  }
  state.counters["max_us"] = max_us;
}

void register_all() {
  for (bool on_server : {false, true}) {
    const std::string db = on_server ? "postgresql" : "sqlite";
    benchmark::RegisterBenchmark(("write_row_open/" + db).c_str(), BM_WriteRow, on_server, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("write_row_fresh/" + db).c_str(), BM_WriteRow, on_server, true)
        ->Unit(benchmark::kMicrosecond);
    const auto q = questions();
    for (std::size_t i = 0; i < q.size(); ++i)
      benchmark::RegisterBenchmark(("query_100k/" + db + "/" + q[i].name).c_str(), BM_Question, on_server, i)
          ->Unit(benchmark::kMillisecond);
  }
}

const int kRegistered = (register_all(), 0);

}  // namespace
