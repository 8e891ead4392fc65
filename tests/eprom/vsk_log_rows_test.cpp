// The rows that vsk's EPROM commands leave in the workshop's log, and a log
// that cannot take them, on the simulated programmers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "platform/sha256.h"
#include "platform/workshop_log.h"
#include "vsk_workshop.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Dates fixed, so that the image does not change with the day.
const char* kJob = R"({"band": "2m-146-162", "id_code": "13579",
  "identification": {"prom_number": 40713, "prom_date": "05.10.26"},
  "admin": {"customer": "Stadtwerke Süd", "client": "Kreis Nord", "made_by": "J. de Vries", "admin_date": "05.10.26"},
  "channels": [{"number": 1, "tx_frequency": "146.01250", "rx_frequency": "146.61250"}]})";

// Checks the log rows left by burn, verify, read and erase, by running vsk in a scratch workshop
// and then querying the same SQLite log through the library. The fixture builds one job both as
// job.dat, which the commands burn, and as job.bin, whose bytes give the expected hash and
// checksum. Each test runs its commands in a set order and reads the rows back newest first. The
// last test spoils the log itself and checks that the burn still succeeds with a single warning
// line.
class VskLogRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replaces the settings file that Workshop wrote, so both devices have to be named again
    // beside the log.
    std::ofstream(w.dir.path / "vaskor.conf")
        << "serial_device = sim\nparallel_device = sim\nworkshop_log = sqlite:" << log_file().string() << "\n";
    std::ofstream(w.dir.path / "job.json") << kJob;
    const auto built = w.run({"build", "job.json", "--dat", "job.dat", "--bin", "job.bin"});
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string bytes = test::slurp(w.dir.path / "job.bin");
    // Has to come before the copy: image has a fixed size, and a longer file would be written past
    // its end.
    ASSERT_EQ(bytes.size(), kEpromSize);
    std::copy(bytes.begin(), bytes.end(), image.begin());
  }
  fs::path log_file() const { return w.dir.path / "log.sqlite"; }
  // An empty filter selects all rows. The failure is an EXPECT because ASSERT can only be used in
  // functions returning void.
  std::vector<LogEntry> rows() const {
    std::vector<LogEntry> found;
    EXPECT_TRUE(make_workshop_log({LogKind::sqlite, log_file().string()})->query({}, found).ok());
    return found;
  }
  test::Workshop w;
  EpromImage image{};
};

std::string this_host() {
  // The buffer starts zeroed and gethostname gets one byte less than its size, so the name stays
  // terminated even if it is cut short.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

std::string this_user() { return getpwuid(getuid())->pw_name; }

TEST_F(VskLogRows, BurnVerifyAndReadLeaveTheRowsOfTheJob) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"burn", "job.dat", "--port", "sim"},
                                               {"verify", "job.dat", "--port", "sim"},
                                               {"read", "-o", "back.bin", "--port", "sim"}}) {
    const auto r = w.run(args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    EXPECT_EQ(r.err, "") << args[0];
  }
  const auto found = rows();
  ASSERT_EQ(found.size(), 3u);
  // The query gives the newest row first, so this is the order of the commands above reversed.
  const LogOperation order[] = {LogOperation::read, LogOperation::verify, LogOperation::burn};
  for (std::size_t i = 0; i < found.size(); ++i) {
    const LogEntry& e = found[i];
    SCOPED_TRACE(std::string(log_operation_name(e.operation)));
    EXPECT_EQ(e.operation, order[i]);
    EXPECT_EQ(e.host, this_host());
    EXPECT_EQ(e.user_name, this_user());
    EXPECT_EQ(e.program, "vsk");
    EXPECT_EQ(e.programmer, "serial");
    EXPECT_EQ(e.port, "sim");
    EXPECT_EQ(e.eprom_type, "2732");
    EXPECT_EQ(e.result, LogResult::ok);
    EXPECT_EQ(e.reason, "");
    // The row of the read carries the hash of the bytes that came back from the chip, so equality
    // with the built image also proves the round trip.
    EXPECT_EQ(e.image_sha256, sha256_hex(image));
    // The checksum is stored high byte first at offsets 819 and 820: bytes 0x12 and 0x34 would
    // give 0x1234.
    EXPECT_EQ(e.checksum, image[819] << 8 | image[820]);
    EXPECT_EQ(e.prom_number, 40713);
    EXPECT_EQ(e.id_code, "13579");
    EXPECT_EQ(e.software_version, 2);
    EXPECT_EQ(e.band, 2);
    EXPECT_EQ(e.radio, "");
    EXPECT_GT(e.duration_ms, 0);
    EXPECT_EQ(e.time_utc.size(), 24u);
  }
  // The job's data comes from the file burnt and compared; an EPROM has none.
  for (const LogEntry* e : {&found[1], &found[2]}) {
    EXPECT_EQ(e->customer, "Stadtwerke Süd");
    EXPECT_EQ(e->client, "Kreis Nord");
    EXPECT_EQ(e->made_by, "J. de Vries");
    EXPECT_EQ(e->source_file, (w.dir.path / "job.dat").string());
  }
  // For a read, source_file names the file that was written, not one that was burnt.
  EXPECT_EQ(found[0].customer, "");
  EXPECT_EQ(found[0].source_file, (w.dir.path / "back.bin").string());

  // Which radios got PROM number 40713, when, verified or not; and this image.
  for (const std::vector<std::string>& question :
       {std::vector<std::string>{"log", "--prom", "40713"}, {"log", "--image", "job.bin"}}) {
    const auto asked = w.run(question);
    ASSERT_EQ(asked.status, 0) << asked.err;
    // Four line ends: one for each of the three rows and one more line besides them.
    EXPECT_EQ(std::count(asked.out.begin(), asked.out.end(), '\n'), 4) << asked.out;
    EXPECT_THAT(asked.out, HasSubstr("verify     ok      40713"));
  }
}

TEST_F(VskLogRows, AFailedOperationAndAFleetsRadioAreRowsToo) {
  // The simulator is told to fail at one address, which must turn up in the address, in the reason
  // and in the port text, logged with its options as given.
  const auto failed = w.run({"burn", "job.dat", "--port", "sim:mismatch-at=0x123"});
  EXPECT_EQ(failed.status, 6) << failed.err;
  std::ofstream(w.dir.path / "fleet.csv") << "name;identification.prom_number;admin.customer\r\nFW-101;101;Feuerwehr Nord\r\n";
  ASSERT_EQ(w.run({"fleet", "job.json", "fleet.csv", "-o", "fleet"}).status, 0);
  ASSERT_EQ(w.run({"erase", "--port", "sim"}).status, 0);
  const auto fleet = w.run({"burn", "--fleet", "fleet", "--radio", "FW-101", "--port", "sim"});
  ASSERT_EQ(fleet.status, 0) << fleet.err;

  const auto found = rows();
  // Build and fleet touch no programmer and leave no row, so only the failed burn, the erase and
  // the fleet's burn are counted.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2].result, LogResult::failed);
  EXPECT_EQ(found[2].address, 0x123);
  EXPECT_THAT(found[2].reason, HasSubstr("0x123"));
  EXPECT_EQ(found[2].port, "sim:mismatch-at=0x123");
  EXPECT_EQ(found[1].operation, LogOperation::erase);
  // An erase has no image, so its hash stays empty.
  EXPECT_EQ(found[1].image_sha256, "");
  EXPECT_EQ(found[0].radio, "FW-101");
  EXPECT_EQ(found[0].prom_number, 101);
  EXPECT_EQ(found[0].customer, "Feuerwehr Nord");
  EXPECT_EQ(found[0].source_file, (w.dir.path / "fleet" / "FW-101.bin").string());
  EXPECT_EQ(w.run({"log", "--radio", "FW-101"}).status, 0);
}

// Runs vsk in the workshop as a user that cannot bypass the file modes.
test::RunResult run_unprivileged(const test::Workshop& w, const std::vector<std::string>& args) {
  // Root ignores mode bits, so a read-only log would still be writable; any other user can run vsk
  // directly.
  if (geteuid() != 0) return w.run(args);
  // The program path is made absolute because the process starts in the workshop folder, where a
  // relative path would not resolve.
  std::vector<std::string> all{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                               fs::absolute(test::vsk_binary()).string()};
  all.insert(all.end(), args.begin(), args.end());
  return test::run_program("/usr/bin/setpriv", all, w.dir.path, {"XDG_STATE_HOME=" + w.state.path.string()});
}

TEST_F(VskLogRows, ALogThatCannotBeWrittenLeavesTheBurnAsItIs) {
  // Burns once while the log still works and keeps the chip's bytes as the reference for each
  // case, then erases so that the first case starts from a blank chip.
  const std::string chip_after_burn = [&] {
    const auto r = w.run({"burn", "job.dat", "--port", "sim"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string chip = test::slurp(w.chip());
    EXPECT_EQ(w.run({"erase", "--port", "sim"}).status, 0);
    return chip;
  }();
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool unprivileged;
  };
  // The cases run in this order on one workshop: the second deletes the log that the first
  // corrupted and starts a new one.
  const Case cases[] = {
      {"corrupt",
       [&] {
         // SQLite's write-ahead files go too, since it could otherwise recover valid pages from
         // them.
         for (const char* f : {"log.sqlite-wal", "log.sqlite-shm"}) fs::remove(w.dir.path / f);
         std::ofstream(log_file(), std::ios::binary) << std::string(8192, 'x');
       },
       false},
      {"read-only",
       [&] {
         fs::remove(log_file());
         for (const char* f : {"log.sqlite-wal", "log.sqlite-shm"}) fs::remove(w.dir.path / f);
         ASSERT_EQ(w.run({"erase", "--port", "sim"}).status, 0);  // a log of one row, then read-only
         std::error_code ec;
         // As root, all but the log is handed to 65534, the usual id of nobody, and the log is
         // made 0444. The unprivileged run can then write its chip and the folder, but not the
         // log.
         for (const auto& e : fs::directory_iterator(w.dir.path)) {
           const bool log = e.path().filename().string().starts_with("log.sqlite");
           if (geteuid() == 0 && !log) ::chown(e.path().c_str(), 65534, 65534);
           if (log) fs::permissions(e.path(), fs::perms(0444), ec);
         }
         fs::permissions(w.dir.path, fs::perms(0777), ec);
         // The simulator's chip stays the user's to write.
         if (geteuid() == 0)
           for (const auto& e : fs::recursive_directory_iterator(w.state.path)) ::chown(e.path().c_str(), 65534, 65534);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    const auto r = c.unprivileged ? run_unprivileged(w, {"burn", "job.dat", "--port", "sim"})
                                  : w.run({"burn", "job.dat", "--port", "sim"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, StartsWith("EPROM programmed from job.dat"));
    EXPECT_THAT(r.err, StartsWith("vsk: cannot write the workshop's log " + log_file().string() + ": "));
    // Exactly one line: the log's trouble is reported once, and nothing else may be said to have
    // gone wrong.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(test::slurp(w.chip()), chip_after_burn);
    // Blanks the chip for the next case; it must succeed although the log is still spoilt.
    ASSERT_EQ(w.run({"erase", "--port", "sim"}).status, 0);
  }
}

}  // namespace
}  // namespace vsk
