// The workshop_log setting, and the password of a server URI that no
// message may show.
#include "platform/workshop_log_setting.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/settings.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

struct SettingCase {
  const char* value;
  LogKind kind;
  const char* target;  // nullptr: refused
};

const SettingCase kSettings[] = {
    {"off", LogKind::off, ""},
    {"sqlite:/srv/log/workshop.sqlite", LogKind::sqlite, "/srv/log/workshop.sqlite"},
    {"sqlite:~/bench.sqlite", LogKind::sqlite, "/home/jan/bench.sqlite"},
    {"sqlite:log.sqlite", LogKind::sqlite, "log.sqlite"},
    {"postgresql://tech@server/workshop", LogKind::postgresql, "postgresql://tech@server/workshop"},
    {"postgres://server:5433/workshop?sslmode=require", LogKind::postgresql,
     "postgres://server:5433/workshop?sslmode=require"},
    {"sqlite:", LogKind::off, nullptr},
    {"sqlite", LogKind::off, nullptr},
    {"Off", LogKind::off, nullptr},
    {"mysql://server/workshop", LogKind::off, nullptr},
    {"/srv/log/workshop.sqlite", LogKind::off, nullptr},
    {"host=server dbname=workshop", LogKind::off, nullptr},
};

TEST(WorkshopLogSetting, ValuesAndRefusals) {
  for (const SettingCase& c : kSettings) {
    WorkshopLogSetting s{LogKind::sqlite, "unchanged"};
    const auto refused = parse_workshop_log(c.value, "/home/jan", s);
    if (c.target == nullptr) {
      EXPECT_TRUE(refused) << c.value;
      EXPECT_EQ(s.target, "unchanged") << c.value;
    } else {
      EXPECT_FALSE(refused) << c.value << ": " << refused.value_or("");
      EXPECT_EQ(s.kind, c.kind) << c.value;
      EXPECT_EQ(s.target, c.target) << c.value;
    }
  }
}

struct RedactCase {
  const char* uri;
  const char* shown;
  bool password;
};

const RedactCase kUris[] = {
    {"postgresql://tech:s3cret@server/workshop", "postgresql://tech:****@server/workshop", true},
    {"postgresql://tech:p%40ss@server:5432/workshop", "postgresql://tech:****@server:5432/workshop", true},
    {"postgresql://tech@server/workshop?password=s3cret&sslmode=require",
     "postgresql://tech@server/workshop?password=****&sslmode=require", true},
    {"postgresql://tech:a@server/db?connect_timeout=3&password=b", "postgresql://tech:****@server/db?connect_timeout=3&password=****",
     true},
    {"postgresql://[::1]:5432/workshop", "postgresql://[::1]:5432/workshop", false},
    {"postgresql://tech@host1:5432,host2:5433/workshop", "postgresql://tech@host1:5432,host2:5433/workshop", false},
    {"postgresql://server/workshop?sslmode=require", "postgresql://server/workshop?sslmode=require", false},
    {"postgresql://", "postgresql://", false},
};

TEST(WorkshopLogSetting, PasswordsAreNeverShown) {
  for (const RedactCase& c : kUris) {
    EXPECT_EQ(redact_uri(c.uri), c.shown) << c.uri;
    EXPECT_EQ(uri_has_password(c.uri), c.password) << c.uri;
  }
  // In a message of the server or of libpq, as it stands and %-decoded.
  EXPECT_EQ(redact_password("invalid token \"p%40ss\" near p@ss", "postgresql://tech:p%40ss@server/db"),
            "invalid token \"****\" near ****");
  EXPECT_EQ(redact_password("no password here", "postgresql://tech@server/db"), "no password here");
}

class WorkshopLogInSettings : public ::testing::Test {
 protected:
  std::vector<std::string> errors;
  Settings load(const std::string& text, fs::perms mode = fs::perms(0644)) {
    const fs::path file = dir_ / "vaskor.conf";
    std::ofstream(file) << text;
    fs::permissions(file, mode);
    return load_settings(file, errors);
  }
  test::ScratchDir dir_;
};

TEST_F(WorkshopLogInSettings, DefaultIsTheFileInTheDataFolder) {
  const Settings s = load("producer = Radio service\n");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.workshop_log, (WorkshopLogSetting{LogKind::sqlite, ""}));
}

TEST_F(WorkshopLogInSettings, AServerWithoutPasswordOrAFile) {
  EXPECT_EQ(load("workshop_log = postgresql://tech@server/workshop\n").workshop_log,
            (WorkshopLogSetting{LogKind::postgresql, "postgresql://tech@server/workshop"}));
  EXPECT_EQ(load("workshop_log = off\n").workshop_log, (WorkshopLogSetting{LogKind::off, ""}));
  EXPECT_TRUE(errors.empty());
  const Settings bad = load("workshop_log = mysql://x\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "vaskor.conf:1: bad value for 'workshop_log': expected 'sqlite:PATH', 'postgresql://...' or 'off'");
  EXPECT_EQ(bad.workshop_log, (WorkshopLogSetting{LogKind::sqlite, ""}));
}

TEST_F(WorkshopLogInSettings, APasswordOnlyInAFileOthersCannotRead) {
  const std::string line = "workshop_log = postgresql://tech:s3cret@server/workshop\n";
  EXPECT_EQ(load(line, fs::perms(0640)).workshop_log.kind, LogKind::postgresql);
  EXPECT_TRUE(errors.empty());

  const Settings open = load(line, fs::perms(0644));
  EXPECT_EQ(open.workshop_log, (WorkshopLogSetting{LogKind::sqlite, ""}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("holds a password, but every user can read vaskor.conf"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("PGPASSFILE"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].find("s3cret"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace vsk
