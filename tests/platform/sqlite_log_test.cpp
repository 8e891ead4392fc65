// The workshop's log in a SQLite file: where it is made, what a file that
// cannot take a row gives, and a writer killed at any moment.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

#include "log_fixture.h"
#include "support/fs_faults.h"
#include "support/scoped_env.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

LogEntry entry(std::int64_t prom, const std::string& radio = "R1") {
  LogEntry e;
  e.time_utc = utc_now_text();
  e.host = "bench-1";
  e.user_name = "jan";
  e.program = "vsk";
  e.operation = LogOperation::burn;
  e.radio = radio;
  e.prom_number = prom;
  return e;
}

std::size_t count_rows(const WorkshopLogSetting& setting) {
  std::vector<LogEntry> rows;
  EXPECT_TRUE(make_workshop_log(setting)->query({}, rows).ok());
  return rows.size();
}

using test::ScopedEnv;

TEST(SqliteLog, DefaultFileAndItsPrivateFoldersAreMadeOnTheFirstRow) {
  test::ScratchDir dir;
  const ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "data").c_str());
  const fs::path file = dir.path() / "data" / "vaskor" / "workshop.sqlite";
  ASSERT_EQ(default_log_file(), file);
  const auto log = make_workshop_log({});
  EXPECT_EQ(log->where(), file.string());

  std::vector<LogEntry> rows;
  ASSERT_TRUE(log->query({}, rows).ok());  // a log not yet made holds no rows, and stays unmade
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "data"));

  const LogStatus written = log->write(entry(1));
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_TRUE(fs::is_regular_file(file));
  for (const fs::path& folder : {dir.path() / "data", dir.path() / "data" / "vaskor"})
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  EXPECT_EQ(test::sqlite_value(file, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(count_rows({}), 1u);
}

TEST(SqliteLog, DefaultFileFollowsTheDataHome) {
  const ScopedEnv home("HOME", "/home/jan");
  {
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(default_log_file(), fs::path("/home/jan/.local/share/vaskor/workshop.sqlite"));
  }
  {
    // A relative data home is not one: the log must not move with the current folder.
    const ScopedEnv xdg("XDG_DATA_HOME", "rel/data");
    EXPECT_EQ(default_log_file(), fs::path("/home/jan/.local/share/vaskor/workshop.sqlite"));
  }
  const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  const ScopedEnv no_home("HOME", nullptr);
  EXPECT_EQ(default_log_file(), fs::path());
  const LogStatus written = make_workshop_log({})->write(entry(1));
  EXPECT_EQ(written.error, "cannot write the workshop's log: it has no place: neither XDG_DATA_HOME nor HOME is set");
}

TEST(SqliteLog, ANamedFileNeedsItsFolder) {
  test::ScratchDir dir;
  const fs::path file = dir.path() / "missing" / "log.sqlite";
  const LogStatus written = make_workshop_log({LogKind::sqlite, file.string()})->write(entry(1));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error, "cannot write the workshop's log " + file.string() + ": its folder " +
                               (dir.path() / "missing").string() + " does not exist");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(SqliteLog, ACorruptFileIsToldAndLeftAsItIs) {
  test::SqliteDatabase db;
  const std::string junk(8192, 'x');
  std::ofstream(db.file(), std::ios::binary) << junk;
  const auto log = db.open();
  const LogStatus written = log->write(entry(1));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error, "cannot write the workshop's log " + db.file().string() + ": file is not a database");
  EXPECT_EQ(written.error.find('\n'), std::string::npos);
  std::vector<LogEntry> rows;
  EXPECT_FALSE(log->query({}, rows).ok());
  std::ifstream in(db.file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);

  // Nothing is retried behind the caller's back, but the next row tries afresh.
  fs::remove(db.file());
  EXPECT_TRUE(log->write(entry(2)).ok());
  EXPECT_EQ(count_rows(db.setting()), 1u);
}

TEST(SqliteLog, AReadOnlyFileIsTold) {
  test::SqliteDatabase db;
  ASSERT_TRUE(db.open()->write(entry(1)).ok());
  fs::permissions(db.dir().path(), fs::perms(0755));
  for (const auto& e : fs::directory_iterator(db.dir().path())) fs::permissions(e.path(), fs::perms(0444));
  const WorkshopLogSetting setting = db.setting();
  const int result = test::run_unprivileged([&] {
    const LogStatus written = make_workshop_log(setting)->write(entry(2));
    if (written.ok()) return 1;
    if (written.error.find("cannot write the workshop's log " + setting.target + ": ") != 0) return 2;
    return written.error.find("readonly") != std::string::npos || written.error.find("read-only") != std::string::npos
               ? 0
               : 3;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(db.value("SELECT count(*) FROM operations"), "1");
}

// A writer that says each row it finished on `report`, until it is killed.
[[noreturn]] void write_until_killed(const WorkshopLogSetting& setting, int round, int report) {
  const auto log = make_workshop_log(setting);
  for (std::int64_t seq = 0;; ++seq) {
    if (!log->write(entry(seq, "K" + std::to_string(round))).ok()) _exit(1);
    const std::string line = std::to_string(seq) + "\n";
    if (::write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
  }
}

// Reads the writer's reports until it has told `wanted` rows (or ends).
void read_reports(int fd, std::string& reports, std::size_t wanted) {
  auto told = [&] { return static_cast<std::size_t>(std::count(reports.begin(), reports.end(), '\n')); };
  char buf[256];
  while (told() < wanted) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10'000) <= 0) return;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return;
    reports.append(buf, static_cast<std::size_t>(n));
  }
}

TEST(SqliteLog, AWriterKilledAtAnyMomentLeavesASoundFileWithEveryFinishedRow) {
  test::SqliteDatabase db;
  const WorkshopLogSetting setting = db.setting();
  std::mt19937 random(20250301);
  std::map<std::string, std::set<std::int64_t>> finished;
  for (int round = 0; round < 50; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      write_until_killed(setting, round, fds[1]);
    }
    ASSERT_GT(pid, 0);
    ::close(fds[1]);
    // Some writers die while they open the file or make its schema, the
    // others after a few rows; each at an odd moment inside a row.
    std::string reports;
    read_reports(fds[0], reports, random() % 12);
    const auto spin = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 400);
    while (std::chrono::steady_clock::now() < spin) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer ended by itself";
    read_reports(fds[0], reports, SIZE_MAX);
    ::close(fds[0]);
    std::istringstream lines(reports);
    for (std::int64_t seq = 0; lines >> seq;) finished["K" + std::to_string(round)].insert(seq);
  }
  EXPECT_EQ(db.value("PRAGMA integrity_check"), "ok");
  std::vector<LogEntry> rows;
  ASSERT_TRUE(db.open()->query({}, rows).ok());
  std::map<std::string, std::set<std::int64_t>> found;
  for (const LogEntry& r : rows) EXPECT_TRUE(found[r.radio].insert(*r.prom_number).second) << "a row twice";
  std::size_t told = 0;
  for (const auto& [radio, seqs] : finished) {
    told += seqs.size();
    for (std::int64_t seq : seqs) EXPECT_TRUE(found[radio].contains(seq)) << radio << " row " << seq << " is lost";
  }
  EXPECT_GT(told, 100u);  // the writers did get rows done
}

}  // namespace
}  // namespace vsk
