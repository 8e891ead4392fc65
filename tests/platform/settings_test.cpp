// The settings file: comments and blanks, faulty lines named by their number,
// unreadable files told, the folders searched, and the shipped example.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "model/cp437.h"
#include "support/fs_faults.h"
#include "support/test_paths.h"
#include "support/scoped_env.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vsk-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& text) {
    const auto path = dir_ / "vaskor.conf";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir_;
};

TEST_F(SettingsFile, MissingFileGivesDefaultsWithoutError) {
  std::vector<std::string> errors;
  const Settings s = load_settings(dir_ / "vaskor.conf", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.serial_device, "/dev/ttyS0");
  EXPECT_EQ(s.parallel_device, "/dev/parport0");
  EXPECT_EQ(s.printer.kind, PrinterKind::spooler);
  EXPECT_EQ(s.printer.target, "");
  EXPECT_EQ(s.station_a, "/media/floppy0");
  EXPECT_EQ(s.station_b, "/media/floppy1");
  EXPECT_EQ(s.station_c, fs::path());  // the user's data folder, see StationC
  EXPECT_FALSE(s.producer.empty());
}

TEST_F(SettingsFile, CommentsBlanksAndTrimming) {
  std::vector<std::string> errors;
  const Settings s = load_settings(write("# comment line\n"
                                         "\n"
                                         "   \t\n"
                                         "  # indented comment = not a key\n"
                                         "serial_device=/dev/ttyUSB0\r\n"
                                         "  parallel_device \t=  sim  \n"
                                         "producer = Werkstatt #3 Süd\n"),
                                   errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(s.serial_device, "/dev/ttyUSB0");
  EXPECT_EQ(s.parallel_device, "sim");
  // '#' inside a value stays; the text is kept as CP437.
  EXPECT_EQ(s.producer, cp437("Werkstatt #3 Süd"));
}

TEST_F(SettingsFile, LaterLineWins) {
  std::vector<std::string> errors;
  const Settings s = load_settings(write("serial_device = /dev/ttyS1\nserial_device = sim:silent\n"), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.serial_device, "sim:silent");
}

struct PrinterCase {
  const char* value;
  PrinterKind kind;
  const char* target;
};

TEST_F(SettingsFile, PrinterForms) {
  const PrinterCase cases[] = {
      {"lp", PrinterKind::spooler, ""},
      {"lp:office", PrinterKind::spooler, "office"},
      {"/dev/usb/lp0", PrinterKind::device, "/dev/usb/lp0"},
      {"file:out/pages.txt", PrinterKind::file, "out/pages.txt"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const Settings s = load_settings(write(std::string("printer = ") + c.value + "\n"), errors);
    EXPECT_TRUE(errors.empty()) << c.value;
    EXPECT_EQ(s.printer.kind, c.kind) << c.value;
    EXPECT_EQ(s.printer.target, c.target) << c.value;
  }
}

using test::ScopedEnv;

TEST_F(SettingsFile, StationsExpandHome) {
  const ScopedEnv home("HOME", "/home/tech");
  std::vector<std::string> errors;
  const Settings s = load_settings(write("station_a = ~/a\nstation_b = ~\nstation_c = rel/~x\n"), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.station_a, "/home/tech/a");
  EXPECT_EQ(s.station_b, "/home/tech");
  EXPECT_EQ(s.station_c, "rel/~x");
}

struct ErrorCase {
  const char* text;      // file content
  const char* message;   // the one expected error
};

TEST_F(SettingsFile, FaultyLinesNamedWithLineNumberAndKeepDefault) {
  const std::string long_text(kSettingsTextMax + 1, 'x');
  const ErrorCase cases[] = {
      {"# c\n\nfoo = 1\n", "vaskor.conf:3: unknown key 'foo'"},
      {"serial_device\n", "vaskor.conf:1: expected 'key = value'"},
      {"serial_device =\n", "vaskor.conf:1: bad value for 'serial_device': empty device"},
      {"\nparallel_device = parport0\n",
       "vaskor.conf:2: bad value for 'parallel_device': expected an absolute device path or 'sim'"},
      {"printer = laser\n",
       "vaskor.conf:1: bad value for 'printer': expected 'lp', 'lp:QUEUE', a device path or 'file:PATH'"},
      {"printer = file:\n",
       "vaskor.conf:1: bad value for 'printer': expected 'lp', 'lp:QUEUE', a device path or 'file:PATH'"},
      {"printer = lp:\n",
       "vaskor.conf:1: bad value for 'printer': expected 'lp', 'lp:QUEUE', a device path or 'file:PATH'"},
      {"station_c =   \n", "vaskor.conf:1: bad value for 'station_c': empty directory"},
      {"contact = 電話\n", "vaskor.conf:1: bad value for 'contact': holds a character outside code page 437"},
      {"contact = \xff\xfe\n", "vaskor.conf:1: bad value for 'contact': holds a character outside code page 437"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const Settings s = load_settings(write(c.text), errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], c.message);
    const Settings d = default_settings();
    EXPECT_EQ(s.serial_device, d.serial_device);
    EXPECT_EQ(s.parallel_device, d.parallel_device);
    EXPECT_EQ(s.printer.kind, d.printer.kind);
    EXPECT_EQ(s.station_c, d.station_c);
    EXPECT_EQ(s.contact, d.contact);
  }
  std::vector<std::string> errors;
  const Settings s = load_settings(write("producer = " + long_text + "\ncontact = " +
                                         long_text.substr(1) + "\n"),
                                   errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "vaskor.conf:1: bad value for 'producer': longer than 49 characters");
  EXPECT_EQ(s.contact, long_text.substr(1));  // exactly 49 is fine
}

// A settings file that cannot be read as one is told, never taken silently
// for an empty one.
TEST_F(SettingsFile, UnreadableFileIsToldAndGivesTheDefaults) {
  const auto folder = dir_ / "folder" / "vaskor.conf";
  fs::create_directories(folder);
  const auto fifo = dir_ / "fifo.conf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto huge = dir_ / "huge.conf";
  std::ofstream(huge) << std::string(kMaxSettingsSize + 1, '#');
  struct Case {
    fs::path file;
    std::string message;
  } cases[] = {
      {folder, "vaskor.conf: is a folder, not a file; the defaults are used"},
      {fifo, "fifo.conf: is a named pipe, not a file; the defaults are used"},
      {huge, "huge.conf: larger than 65536 bytes, which no settings file comes near; the defaults are used"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const Settings s = load_settings(c.file, errors);
    ASSERT_EQ(errors.size(), 1u) << c.file;
    EXPECT_EQ(errors[0], c.message);
    EXPECT_EQ(s.serial_device, default_settings().serial_device);
  }
}

// A file of nothing but faults is told by its first lines and a count.
TEST_F(SettingsFile, ManyFaultyLinesAreCounted) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "k" + std::to_string(i) + "=1\n";
  text += "serial_device = sim\n";
  std::vector<std::string> errors;
  const Settings s = load_settings(write(text), errors);
  ASSERT_EQ(errors.size(), kSettingsErrorsTold + 1);
  EXPECT_EQ(errors.front(), "vaskor.conf:1: unknown key 'k0'");
  EXPECT_EQ(errors[kSettingsErrorsTold - 1], "vaskor.conf:5: unknown key 'k4'");
  EXPECT_EQ(errors.back(), "vaskor.conf: 4995 more faulty lines (their keys keep the defaults)");
  EXPECT_EQ(s.serial_device, "sim");
  errors.clear();
  (void)load_settings(write("a\nb\nc\nd\ne\nf\n"), errors);
  EXPECT_EQ(errors.back(), "vaskor.conf: 1 more faulty line (their keys keep the defaults)");
}

TEST_F(SettingsFile, ErrorsDoNotStopTheRestOfTheFile) {
  std::vector<std::string> errors;
  const Settings s = load_settings(write("bogus = 1\nserial_device = sim\nalso_bogus\n"), errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "vaskor.conf:3: expected 'key = value'");
  EXPECT_EQ(s.serial_device, "sim");
}

// An environment of the test's own: the names it holds, nothing else.
Environment environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST_F(SettingsFile, FolderOrderIsCurrentUserSystemThenShipped) {
  const auto home = dir_ / "home", share = dir_ / "share";
  EXPECT_EQ(settings_folders(environment({{"HOME", home}}), {share}),
            (std::vector<fs::path>{"", home / ".config/vaskor", "/etc/vaskor", share}));
  EXPECT_EQ(settings_folders(environment({{"HOME", home}, {"XDG_CONFIG_HOME", dir_ / "cfg"}}), {share}),
            (std::vector<fs::path>{"", dir_ / "cfg/vaskor", "/etc/vaskor", share}));
  // Without HOME there is no user folder; the others still count.
  EXPECT_EQ(settings_folders(environment({}), {share}), (std::vector<fs::path>{"", "/etc/vaskor", share}));
}

TEST_F(SettingsFile, FirstFolderHoldingTheFileWins) {
  const auto user = dir_ / "user", system = dir_ / "system", share = dir_ / "share";
  for (const auto& d : {user, system, share}) fs::create_directories(d);
  const std::vector<fs::path> folders{dir_, user, system, share};
  EXPECT_EQ(find_settings_file("vaskor.conf", folders), fs::path());  // nowhere: the defaults
  for (const auto& d : {share, system, user, dir_}) {
    std::ofstream(d / "vaskor.conf") << "";
    EXPECT_EQ(find_settings_file("vaskor.conf", folders), d / "vaskor.conf");
  }
  // A file chosen on the command line is taken as it is, found or not.
  EXPECT_EQ(find_settings_file(dir_ / "mine.conf"), dir_ / "mine.conf");
}

TEST(StationC, DefaultIsMadeInTheDataFolderANamedOneNever) {
  test::ScratchDir home;
  const auto env = environment({{"HOME", home.path().string()}});
  Settings s;
  // Not made when only asked for.
  const UserFolderPath asked = station_c_folder(s, false, env);
  ASSERT_TRUE(asked.ok()) << asked.error;
  EXPECT_EQ(asked.path, home.path() / ".local/share/vaskor/vskdat");
  EXPECT_FALSE(fs::exists(home.path() / ".local"));
  s.station_c = home.path() / "mounted" / "vskdat";
  const UserFolderPath named = station_c_folder(s, true, env);
  EXPECT_EQ(named.path, s.station_c);
  EXPECT_FALSE(fs::exists(home.path() / "mounted"));
  // The default is made with its parents on first use.
  s.station_c.clear();
  const UserFolderPath made = station_c_folder(s, true, env);
  ASSERT_TRUE(made.ok()) << made.error;
  EXPECT_EQ(made.path, asked.path);
  EXPECT_TRUE(fs::is_directory(made.path));
  // Without HOME it says so, and names the key that gives it a folder.
  const UserFolderPath none = station_c_folder(s, true, environment({}));
  EXPECT_EQ(none.path, fs::path());
  EXPECT_EQ(none.error, "station c: has no folder: HOME is not set (nor XDG_DATA_HOME); name one as station_c in vaskor.conf");
}

// The shipped file documents every key with its default, commented out:
// taken in, each line must parse cleanly and agree with the defaults.
TEST(ShippedSettings, ExampleFileShowsTheDefaults) {
  std::ifstream in(test::source_data() / "vaskor.conf");
  std::string line, uncommented;
  std::set<std::string> keys;
  while (std::getline(in, line)) {
    if (!line.starts_with("# ") || (line.find(" = ") == std::string::npos && !line.ends_with(" ="))) continue;
    const std::string key = line.substr(2, line.find(' ', 2) - 2);
    if (key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) continue;
    // station_c shows an example: its default is no folder named at all.
    if (key == "station_c") continue;
    uncommented += line.substr(2) + "\n";
    keys.insert(key);
  }
  EXPECT_EQ(keys, (std::set<std::string>{"serial_device", "parallel_device", "printer", "station_a", "station_b",
                                         "producer", "contact", "workshop_log"}));
  test::ScratchDir dir;
  std::ofstream(dir.path() / "vaskor.conf") << uncommented;
  std::vector<std::string> errors;
  const Settings s = load_settings(dir.path() / "vaskor.conf", errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const Settings d = default_settings();
  EXPECT_EQ(s.serial_device, d.serial_device);
  EXPECT_EQ(s.parallel_device, d.parallel_device);
  EXPECT_EQ(s.printer.kind, d.printer.kind);
  EXPECT_EQ(s.station_a, d.station_a);
  EXPECT_EQ(s.station_b, d.station_b);
  EXPECT_EQ(s.producer, d.producer);
  EXPECT_EQ(s.contact, d.contact);
}

}  // namespace
}  // namespace vsk
