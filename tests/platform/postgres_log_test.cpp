// The workshop's log on a server: where the password comes from, and a
// server that cannot be reached, told without the password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "log_fixture.h"
#include "support/scoped_env.h"

namespace vsk {
namespace {

LogEntry entry() {
  LogEntry e;
  e.time_utc = utc_now_text();
  e.host = "bench-1";
  e.user_name = "jan";
  e.program = "vsk";
  e.prom_number = 40713;
  return e;
}

using test::ScopedEnv;

TEST(PostgresLog, AServerThatIsDownIsToldAtOnceWithoutThePassword) {
  // Nothing listens on port 1 of the loopback: the connection is refused.
  const std::string uri = "postgresql://tech:s3cr%65t@127.0.0.1:1/workshop";
  const auto log = make_workshop_log({LogKind::postgresql, uri});
  EXPECT_EQ(log->where(), "postgresql://tech:****@127.0.0.1:1/workshop");
  const auto begun = std::chrono::steady_clock::now();
  const LogStatus written = log->write(entry());
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(4));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error.find("cannot write the workshop's log postgresql://tech:****@127.0.0.1:1/workshop: "), 0u)
      << written.error;
  EXPECT_NE(written.error.find("refused"), std::string::npos) << written.error;
  EXPECT_EQ(written.error.find("s3cr"), std::string::npos) << written.error;
  EXPECT_EQ(written.error.find('\n'), std::string::npos) << written.error;
  std::vector<LogEntry> rows;
  const LogStatus read = log->query({}, rows);
  EXPECT_EQ(read.error.find("cannot read the workshop's log postgresql://tech:****@"), 0u) << read.error;
}

class OnTheTestServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::postgres_server().empty()) GTEST_SKIP() << "no PostgreSQL test server (VASKOR_TEST_POSTGRES is not set)";
    db_.emplace();
    // The password file holds one line, host:port:database:user:password.
    const char* file = std::getenv("PGPASSFILE");
    ASSERT_NE(file, nullptr) << "the test server's password is in PGPASSFILE";
    std::ifstream in(file);
    std::getline(in, password_);
    password_ = password_.substr(password_.rfind(':') + 1);
    ASSERT_FALSE(password_.empty());
  }
  // The database's URI with `password` in its user part.
  std::string with_password(const std::string& password) const {
    std::string uri = db_->uri();
    return uri.insert(uri.find('@'), ":" + password);
  }
  std::optional<test::PostgresDatabase> db_;
  std::string password_;
};

TEST_F(OnTheTestServer, ThePasswordComesFromTheUriOrThePasswordFile) {
  EXPECT_TRUE(make_workshop_log({LogKind::postgresql, db_->uri()})->write(entry()).ok());  // PGPASSFILE
  {
    const ScopedEnv no_file("PGPASSFILE", "/nonexistent");
    const LogStatus with_uri = make_workshop_log({LogKind::postgresql, with_password(password_)})->write(entry());
    EXPECT_TRUE(with_uri.ok()) << with_uri.error;
    {
      const ScopedEnv from_env("PGPASSWORD", password_.c_str());
      EXPECT_TRUE(make_workshop_log({LogKind::postgresql, db_->uri()})->write(entry()).ok());
    }
    const LogStatus wrong = make_workshop_log({LogKind::postgresql, with_password("Wr0ngPassw0rd")})->write(entry());
    ASSERT_FALSE(wrong.ok());
    EXPECT_NE(wrong.error.find("password authentication failed"), std::string::npos) << wrong.error;
    EXPECT_EQ(wrong.error.find("Wr0ngPassw0rd"), std::string::npos) << wrong.error;
    const LogStatus none = make_workshop_log({LogKind::postgresql, db_->uri()})->write(entry());
    EXPECT_NE(none.error.find("no password supplied"), std::string::npos) << none.error;
  }
  EXPECT_EQ(db_->value("SELECT count(*) FROM operations"), "3");
}

}  // namespace
}  // namespace vsk
