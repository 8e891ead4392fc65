// vsk log: the questions a workshop asks of its log, on either database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/sha256.h"
#include "platform/workshop_log.h"
#include "run_vsk.h"
#include "support/fs_faults.h"
#include "support/postgres_database.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The image of an EPROM that was burnt and verified for a customer, and of
// one that was only read.
std::string image_bytes(char fill) { return std::string(4096, fill); }
// The cast is needed because a std::string holds char while the hash takes bytes. Rows and
// expectations both get their hash here, so they agree as long as image_bytes is given the same
// letter.
std::string sha_of(const std::string& bytes) {
  return sha256_hex({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Fills one log row. What the tests search or compare is passed in; host, user, programmer and the
// rest are the same in each row. The image is given by its fill letter and stored as a hash only,
// so rows with the same letter count as operations on the same image.
LogEntry row(const char* time, LogOperation op, LogResult result, std::int64_t prom, const char* radio,
             const char* customer, char image) {
  LogEntry e;
  e.time_utc = time;
  e.host = "bench-1";
  e.user_name = "jan";
  e.program = "vaskor";
  e.operation = op;
  e.result = result;
  e.programmer = "serial";
  e.port = "/dev/ttyUSB0";
  e.eprom_type = "2732";
  e.prom_number = prom;
  // The table prints this in hex as 1A2B, while the JSON carries the plain number.
  e.checksum = 0x1A2B;
  e.radio = radio;
  e.customer = customer;
  e.image_sha256 = sha_of(image_bytes(image));
  e.source_file = "job.dat";
  e.duration_ms = 1500;
  // Just a row that did not succeed carries a reason and an address, so the successful rows leave
  // both unset.
  if (result != LogResult::ok) {
    e.reason = "time-out";
    e.address = 0x123;
  }
  return e;
}

// Oldest first, while vsk prints the newest first, so the expectations below run in the opposite
// order. Three rows share PROM 40713 and image 'a'; the failed burn alone has 40714 and image 'b'.
// The read has no radio and no customer, which exercises the empty columns. A changed or added row
// alters the results of nearly all the tests here.
const LogEntry kRows[] = {
    row("2025-03-01T08:00:00.000Z", LogOperation::burn, LogResult::ok, 40713, "R1", "Stadtwerke Süd", 'a'),
    row("2025-03-01T08:05:00.000Z", LogOperation::verify, LogResult::ok, 40713, "R1", "Stadtwerke Süd", 'a'),
    row("2025-03-02T10:00:00.000Z", LogOperation::burn, LogResult::failed, 40714, "R2", "Feuerwehr", 'b'),
    row("2025-03-03T11:00:00.000Z", LogOperation::read, LogResult::ok, 40713, "", "", 'a'),
};

class VskLog : public ::testing::Test {
 protected:
  // With the zone fixed at UTC, the printed times equal the stored ones and a day given to --since
  // or --until has the same bounds on whatever machine runs the test.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    write_settings("workshop_log = sqlite:" + (dir_.path() / "log.sqlite").string() + "\n");
  }
  void TearDown() override { ::unsetenv("TZ"); }
  // Opening the stream truncates the file, so a second call replaces the setting made in SetUp.
  // The temporary stream is closed at the end of the statement, before vsk is started.
  void write_settings(const std::string& text) { std::ofstream(dir_.path() / "vaskor.conf") << text; }
  // Writes the rows through the program's own log code, so vsk reads what that code stored. A
  // failed ASSERT returns from this helper only; the calling test goes on.
  void fill(const WorkshopLogSetting& setting) {
    const auto log = make_workshop_log(setting);
    for (const LogEntry& e : kRows) ASSERT_TRUE(log->write(e).ok());
  }
  // The path must stay the one SetUp writes into vaskor.conf, or vsk would look into a different
  // database.
  void fill() { fill({LogKind::sqlite, (dir_.path() / "log.sqlite").string()}); }
  test::RunResult vsk(std::vector<std::string> args) {
    args.insert(args.begin(), "log");
    return test::run_vsk(args, dir_.path());
  }
  // The PROM numbers and operations of the rows printed as JSON.
  std::vector<std::string> found(std::vector<std::string> args) {
    args.push_back("--json");
    const auto r = vsk(args);
    std::vector<std::string> out;
    // A failed run becomes a single entry such as "exit 1", so a table of cases can expect a
    // refusal or an empty result in the same form as rows, and no output is parsed that is not
    // JSON.
    if (r.status != 0) return {"exit " + std::to_string(r.status)};
    // The order of the output is kept, so a comparison checks the sorting as well as the
    // selection.
    for (const auto& o : nlohmann::json::parse(r.out))
      out.push_back(std::to_string(o["prom_number"].get<int>()) + " " + o["operation"].get<std::string>());
    return out;
  }
  test::ScratchDir dir_;
};

TEST_F(VskLog, WhichRadiosGotAPromNumberWhenAndWhetherVerified) {
  fill();
  const auto r = vsk({"--prom", "40713"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> v;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }();
  // One header line and the three rows of PROM 40713; getline yields no extra line for the final
  // newline.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_THAT(lines[0], StartsWith("TIME                 OPERATION  RESULT  PROM   CHECKSUM  RADIO  CUSTOMER"));
  // The read has neither radio nor customer, and the table shows a dash for each.
  EXPECT_THAT(lines[1], StartsWith("2025-03-03 11:00:00  read       ok      40713  1A2B      -      -"));
  EXPECT_THAT(lines[2], StartsWith("2025-03-01 08:05:00  verify     ok      40713  1A2B      R1     Stadtwerke Süd"));
  EXPECT_THAT(lines[3], StartsWith("2025-03-01 08:00:00  burn       ok      40713  1A2B      R1     Stadtwerke Süd"));
  EXPECT_THAT(lines[3], HasSubstr("serial /dev/ttyUSB0 2732  jan@bench-1 (vaskor)"));
}

TEST_F(VskLog, EachFilterAndTheirCombination) {
  fill();
  // Each case pairs arguments with the rows expected, newest first. A customer is found by part of
  // the name and without regard to case. Both bounds include their whole day: --until 2025-03-01
  // still finds the verify at 08:05, and 2 March as both bounds finds the burn at 10:00. The limit
  // keeps the newest row.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{}, {"40713 read", "40714 burn", "40713 verify", "40713 burn"}},
      {{"--radio", "R1"}, {"40713 verify", "40713 burn"}},
      {{"--customer", "stadtwerke"}, {"40713 verify", "40713 burn"}},
      {{"--operation", "burn"}, {"40714 burn", "40713 burn"}},
      {{"--since", "2025-03-02"}, {"40713 read", "40714 burn"}},
      {{"--since", "02.03.2025"}, {"40713 read", "40714 burn"}},
      {{"--until", "2025-03-01"}, {"40713 verify", "40713 burn"}},
      {{"--since", "02.03.2025", "--until", "2025-03-02"}, {"40714 burn"}},
      {{"--prom", "40713", "--operation", "verify"}, {"40713 verify"}},
      {{"--limit", "1"}, {"40713 read"}},
      {{"--radio", "R9"}, {"exit 1"}},
  };
  for (const auto& [args, rows] : cases) EXPECT_EQ(found(args), rows) << ::testing::PrintToString(args);
}

// The log stores a hash of the image, not its bytes, and each row names job.dat as its source. So
// radio.bin is matched by its content, and its name plays no part.
TEST_F(VskLog, EveryOperationOnTheImageOfAFile) {
  fill();
  std::ofstream(dir_.path() / "radio.bin", std::ios::binary) << image_bytes('a');
  std::ofstream(dir_.path() / "other.bin", std::ios::binary) << image_bytes('z');
  EXPECT_EQ(found({"--image", "radio.bin"}), (std::vector<std::string>{"40713 read", "40713 verify", "40713 burn"}));
  EXPECT_EQ(found({"--image", "radio.bin", "--operation", "verify"}), std::vector<std::string>{"40713 verify"});
  // No match is exit 1 with nothing on the standard output, unlike the refusals, which exit with
  // 2.
  const auto never = vsk({"--image", "other.bin"});
  EXPECT_EQ(never.status, 1);
  EXPECT_EQ(never.out, "");
  EXPECT_EQ(never.err, "vsk: no operation in the workshop's log " + (dir_.path() / "log.sqlite").string() + " matches\n");
}

TEST_F(VskLog, JsonAndCsvCarryEveryColumn) {
  fill();
  // R2 is the failed burn, the one row with a reason and an address to show.
  auto r = vsk({"--radio", "R2", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = nlohmann::json::parse(r.out);
  ASSERT_EQ(rows.size(), 1u);
  const auto& o = rows[0];
  EXPECT_EQ(o["time_utc"], "2025-03-02T10:00:00.000Z");
  EXPECT_EQ(o["result"], "failed");
  EXPECT_EQ(o["reason"], "time-out");
  EXPECT_EQ(o["address"], 0x123);
  EXPECT_EQ(o["checksum"], 0x1A2B);
  EXPECT_EQ(o["image_sha256"], sha_of(image_bytes('b')));
  // row() never sets this column, so it must appear as null instead of being left out.
  EXPECT_EQ(o["made_by"], nullptr);
  EXPECT_EQ(o["duration_ms"], 1500);
  // The database assigns the id, so only its sign is checked.
  EXPECT_GT(o["id"].get<int>(), 0);

  r = vsk({"--radio", "R2", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  std::string header, line;
  std::getline(in, header);
  std::getline(in, line);
  EXPECT_THAT(header, StartsWith("id,time_utc,host,user_name,program,operation,programmer,port,eprom_type,result,"));
  // The match starts at the comma after the id, whose value is not fixed here. The address is in
  // decimal: 0x123 is 256 + 32 + 3 = 291.
  EXPECT_THAT(line, HasSubstr(",2025-03-02T10:00:00.000Z,bench-1,jan,vaskor,burn,serial,/dev/ttyUSB0,2732,failed,"
                              "time-out,291,"));
  // Lines end in CR LF and getline removes only the LF, so the CR is still there. Columns without
  // a value are empty between their commas.
  EXPECT_THAT(line, HasSubstr(",,Feuerwehr,,,job.dat,R2,1500\r"));
}

TEST_F(VskLog, RefusalsAndALogThatCannotBeRead) {
  fill();
  // The 30th of February has the right shape but is no date, 1.3.2025 lacks the leading zeros, and
  // 65536 is one more than 16 bits hold.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"--since", "2025-02-30"}, "--since 2025-02-30: expected a date as yyyy-mm-dd or dd.mm.yyyy"},
      {{"--until", "1.3.2025"}, "--until 1.3.2025: expected a date as yyyy-mm-dd or dd.mm.yyyy"},
      {{"--since", "2025-03-02", "--until", "2025-03-01"}, "--until 2025-03-01 is before --since 2025-03-02"},
      {{"--operation", "burnt"}, "--operation"},
      {{"--json", "--csv"}, "--json excludes --csv"},
      {{"--prom", "65536"}, "--prom"},
      {{"--limit", "0"}, "--limit"},
      {{"--image", "missing.bin"}, "missing.bin"},
  };
  for (const auto& [args, words] : refused) {
    const auto r = vsk(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_THAT(r.err, HasSubstr(words)) << ::testing::PrintToString(args);
  }

  // Pages left in SQLite's write-ahead log could stand in for the overwritten ones, so these files
  // go first. Removing one that does not exist is no error.
  for (const char* f : {"log.sqlite-wal", "log.sqlite-shm"}) fs::remove(dir_.path() / f);
  std::ofstream(dir_.path() / "log.sqlite", std::ios::binary) << std::string(4096, 'x');
  auto r = vsk({});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vsk: cannot read the workshop's log " + (dir_.path() / "log.sqlite").string() +
                       ": file is not a database\n");
  // A log that is switched off is told apart from one that is merely empty: exit 2 and a message
  // naming the setting.
  write_settings("workshop_log = off\n");
  r = vsk({});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vsk: the workshop's log is off (workshop_log = off in vaskor.conf)\n");
}

TEST_F(VskLog, TheSameQuestionsOfAServer) {
  if (test::postgres_server().empty()) GTEST_SKIP() << "no PostgreSQL test server (VASKOR_TEST_POSTGRES is not set)";
  test::PostgresDatabase db;
  fill({LogKind::postgresql, db.uri()});
  // Replaces the SQLite setting of SetUp, so the answers can come only from the server; the SQLite
  // log is not filled in this test.
  write_settings("workshop_log = " + db.uri() + "\n");
  EXPECT_EQ(found({"--prom", "40713"}), (std::vector<std::string>{"40713 read", "40713 verify", "40713 burn"}));
  // Two rows fall on or before 1 March for this customer, and the limit leaves the later one, the
  // verify.
  EXPECT_EQ(found({"--customer", "süd", "--until", "01.03.2025", "--limit", "1"}),
            std::vector<std::string>{"40713 verify"});
}

}  // namespace
}  // namespace vsk
