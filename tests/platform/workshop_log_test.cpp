// The workshop's log on both databases: rows kept whole, the questions of a
// workshop, several writers at once, the migration of an older schema.
#include "platform/workshop_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>

#include "log_fixture.h"

namespace vsk {
namespace {

using test::Backend;

LogEntry full_entry() {
  LogEntry e;
  e.time_utc = "2025-03-01T09:41:07.123Z";
  e.host = "bench-2";
  e.user_name = "jan";
  e.program = "vaskor";
  e.operation = LogOperation::verify;
  e.programmer = "serial";
  e.port = "/dev/ttyUSB0";
  e.eprom_type = "2732A";
  e.result = LogResult::failed;
  e.reason = "mismatch at address 0x1a3: 0x5C read, 0x5D expected";
  e.address = 0x1A3;
  e.image_sha256 = std::string(64, 'a');
  e.checksum = 0xFFFE;
  e.prom_number = 65535;
  e.id_code = "12V45";
  e.software_version = 2;
  e.band = 5;
  e.customer = "Stadtwerke Süd \"Ost\"; Halle 3";
  e.client = "Müller & Söhne";
  e.made_by = "J. de Vries";
  e.source_file = "/home/jan/jobs/r 1.dat";
  e.radio = "R1";
  e.duration_ms = 61234;
  return e;
}

// A row of the filter table: when, what, which radio, PROM and customer.
LogEntry row(std::string time, LogOperation op, std::string radio, std::int64_t prom, std::string customer,
             char image) {
  LogEntry e;
  e.time_utc = std::move(time);
  e.host = "bench-1";
  e.user_name = "jan";
  e.program = "vsk";
  e.operation = op;
  e.radio = std::move(radio);
  e.prom_number = prom;
  e.customer = std::move(customer);
  e.image_sha256 = std::string(64, image);
  return e;
}

class WorkshopLogOn : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    db_ = test::make_log_database(GetParam());
    if (!db_) GTEST_SKIP() << "no PostgreSQL test server (VASKOR_TEST_POSTGRES is not set)";
  }
  std::vector<LogEntry> all(const LogFilter& filter = {}) {
    std::vector<LogEntry> rows;
    const LogStatus read = db_->open()->query(filter, rows);
    EXPECT_TRUE(read.ok()) << read.error;
    return rows;
  }
  std::unique_ptr<test::LogDatabase> db_;
};

TEST_P(WorkshopLogOn, KeepsEveryColumnOfARow) {
  const LogEntry written = full_entry();
  const auto log = db_->open();
  ASSERT_TRUE(log->write(written).ok());
  LogEntry sparse;  // nothing but what every row has
  sparse.time_utc = "2025-03-01T09:41:08.000Z";
  sparse.host = "bench-2";
  sparse.user_name = "jan";
  sparse.program = "vsk";
  sparse.operation = LogOperation::save;
  ASSERT_TRUE(log->write(sparse).ok());

  const auto rows = all();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_GT(rows[1].id, 0);
  EXPECT_GT(rows[0].id, rows[1].id);
  LogEntry read = rows[1];
  read.id = 0;
  EXPECT_EQ(read, written);
  read = rows[0];
  read.id = 0;
  EXPECT_EQ(read, sparse);
  EXPECT_EQ(db_->value("SELECT count(*) FROM operations WHERE customer IS NULL AND address IS NULL"), "1");
}

struct FilterCase {
  const char* name;
  LogFilter filter;
  std::vector<int> rows;  // the rows of kRows (1-based), in the order found
};

const LogEntry kRows[] = {
    row("2025-03-01T08:00:00.000Z", LogOperation::burn, "R1", 40713, "Stadtwerke Süd", 'a'),
    row("2025-03-01T09:00:00.000Z", LogOperation::verify, "R1", 40713, "Stadtwerke Süd", 'a'),
    row("2025-03-02T10:00:00.000Z", LogOperation::burn, "R2", 40714, "Feuerwehr Nord 100%", 'b'),
    row("2025-03-03T11:00:00.000Z", LogOperation::read, "", 40713, "", 'a'),
    row("2025-03-03T12:00:00.000Z", LogOperation::save, "R_1", 12, "feuerwehr_nord", 'c'),
    // The same second as row 5: the later row comes first.
    row("2025-03-03T12:00:00.000Z", LogOperation::print, "", 12, "", 'c'),
};

LogFilter with(void (*set)(LogFilter&)) {
  LogFilter f;
  set(f);
  return f;
}

const FilterCase kFilters[] = {
    {"Everything", {}, {6, 5, 4, 3, 2, 1}},
    {"Prom", with([](LogFilter& f) { f.prom_number = 40713; }), {4, 2, 1}},
    {"RadioExactly", with([](LogFilter& f) { f.radio = "R1"; }), {2, 1}},
    {"RadioUnderscoreIsNoWildcard", with([](LogFilter& f) { f.radio = "R_1"; }), {5}},
    {"CustomerPartInAnyCase", with([](LogFilter& f) { f.customer = "STADTwerke"; }), {2, 1}},
    {"CustomerNonAscii", with([](LogFilter& f) { f.customer = "Süd"; }), {2, 1}},
    {"CustomerPercentIsLiteral", with([](LogFilter& f) { f.customer = "100%"; }), {3}},
    {"CustomerUnderscoreIsLiteral", with([](LogFilter& f) { f.customer = "r_n"; }), {5}},
    {"Operation", with([](LogFilter& f) { f.operation = LogOperation::burn; }), {3, 1}},
    {"Since", with([](LogFilter& f) { f.since_utc = "2025-03-02T10:00:00.000Z"; }), {6, 5, 4, 3}},
    {"Before", with([](LogFilter& f) { f.before_utc = "2025-03-02T10:00:00.000Z"; }), {2, 1}},
    {"OneDay",
     with([](LogFilter& f) {
       f.since_utc = "2025-03-02T00:00:00.000Z";
       f.before_utc = "2025-03-03T00:00:00.000Z";
     }),
     {3}},
    {"Image", with([](LogFilter& f) { f.image_sha256 = std::string(64, 'a'); }), {4, 2, 1}},
    {"PromAndOperation",
     with([](LogFilter& f) {
       f.prom_number = 40713;
       f.operation = LogOperation::verify;
     }),
     {2}},
    {"LimitKeepsTheNewest", with([](LogFilter& f) { f.limit = 2; }), {6, 5}},
    {"NothingMatches", with([](LogFilter& f) { f.prom_number = 99; }), {}},
};

TEST_P(WorkshopLogOn, AnswersEachQuestionNewestFirst) {
  const auto log = db_->open();
  for (const LogEntry& e : kRows) ASSERT_TRUE(log->write(e).ok());
  for (const FilterCase& c : kFilters) {
    std::vector<LogEntry> rows;
    ASSERT_TRUE(log->query(c.filter, rows).ok()) << c.name;
    std::vector<int> found;
    for (const LogEntry& r : rows) {
      for (std::size_t i = 0; i < std::size(kRows); ++i) {
        LogEntry plain = r;
        plain.id = 0;
        if (plain == kRows[i]) found.push_back(static_cast<int>(i + 1));
      }
    }
    EXPECT_EQ(found, c.rows) << c.name;
  }
}

// Each child writes `count` rows of its own radio; 0 when every write went through.
int write_rows(const WorkshopLogSetting& setting, const std::string& radio, int count) {
  const auto log = make_workshop_log(setting);
  for (int i = 0; i < count; ++i) {
    LogEntry e = row(utc_now_text(), LogOperation::burn, radio, i, "", 'f');
    if (const LogStatus s = log->write(e); !s.ok()) {
      std::fprintf(stderr, "%s row %d: %s\n", radio.c_str(), i, s.error.c_str());
      return 1;
    }
  }
  return 0;
}

TEST_P(WorkshopLogOn, SeveralWritersAtOnceLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kRowsEach = 500;
  const WorkshopLogSetting setting = db_->setting();
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) _exit(write_rows(setting, "W" + std::to_string(w), kRowsEach));
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  const auto rows = all();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kWriters * kRowsEach));
  std::set<std::pair<std::string, std::int64_t>> distinct;
  for (const LogEntry& r : rows) distinct.emplace(r.radio, *r.prom_number);
  EXPECT_EQ(distinct.size(), rows.size());
}

TEST_P(WorkshopLogOn, BringsAVersion1LogUpToDate) {
  db_->value(test::version_1_schema(GetParam()));
  const auto log = db_->open();
  LogEntry now = full_entry();
  ASSERT_TRUE(log->write(now).ok());
  EXPECT_EQ(db_->value("SELECT version FROM vaskor_log_schema"), std::to_string(kLogSchemaVersion));
  EXPECT_EQ(db_->value("SELECT count(*) FROM vaskor_log_schema"), "1");

  const auto rows = all();
  ASSERT_EQ(rows.size(), 2u);
  const LogEntry& old = rows[1];
  EXPECT_EQ(old.time_utc, "2019-05-06T07:08:09.010Z");
  EXPECT_EQ(old.prom_number, 40713);
  EXPECT_EQ(old.checksum, 6699);
  EXPECT_EQ(old.customer, "Stadtwerke");
  EXPECT_EQ(old.duration_ms, 41000);
  EXPECT_EQ(old.radio, "");
  EXPECT_EQ(old.made_by, "");
  EXPECT_EQ(rows[0].radio, "R1");
  EXPECT_EQ(rows[0].made_by, "J. de Vries");
  // The questions of the new version find the old row too.
  LogFilter by_prom;
  by_prom.prom_number = 40713;
  EXPECT_EQ(all(by_prom).size(), 1u);
}

TEST_P(WorkshopLogOn, ANewerSchemaIsLeftAsItIs) {
  ASSERT_TRUE(db_->open()->write(full_entry()).ok());
  db_->value("UPDATE vaskor_log_schema SET version = 7");
  const LogStatus written = db_->open()->write(full_entry());
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error.find("schema is version 7, newer than this program's"), std::string::npos) << written.error;
  EXPECT_EQ(all().size(), 1u);
  EXPECT_EQ(db_->value("SELECT version FROM vaskor_log_schema"), "7");
}

INSTANTIATE_TEST_SUITE_P(Databases, WorkshopLogOn, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& info) { return std::string(test::backend_name(info.param)); });

TEST(LogNames, OperationsAndResultsReadBack) {
  for (std::string_view name : kLogOperationNames)
    EXPECT_EQ(log_operation_name(*parse_log_operation(name)), name);
  for (std::string_view name : kLogResultNames) EXPECT_EQ(log_result_name(*parse_log_result(name)), name);
  EXPECT_FALSE(parse_log_operation("Burn"));
  EXPECT_FALSE(parse_log_result(""));
}

TEST(LogClock, TimeTextIsUtcWithMilliseconds) {
  const std::string t = utc_now_text();
  ASSERT_EQ(t.size(), 24u) << t;
  EXPECT_EQ(t[4], '-');
  EXPECT_EQ(t[10], 'T');
  EXPECT_EQ(t[19], '.');
  EXPECT_EQ(t.back(), 'Z');
  EXPECT_GE(t.substr(0, 4), "2024");
}

}  // namespace
}  // namespace vsk
