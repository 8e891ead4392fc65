// vsk fleet at its edges: the size of the table, output folders that cannot
// take a fleet, and runs killed at any moment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "run_vsk.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::slurp;

class VskFleet : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-fleet-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write("base.json", kBase);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> fleet_args(const std::string& table, const std::string& out) const {
    return {"fleet", "base.json", table, "-o", out, "--templates", test::source_data().string()};
  }
  test::RunResult fleet(const std::string& table, const std::string& out) {
    return test::run_vsk(fleet_args(table, out), dir_);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  // Dates fixed, so that every run builds the same bytes.
  static constexpr const char* kBase = R"({"band": "2m-146-162", "id_code": "12345",
    "identification": {"prom_number": 1, "prom_date": "05.10.26"},
    "admin": {"customer": "Stadtwerke", "admin_date": "05.10.26"},
    "channels": [{"number": 1, "tx_frequency": "146.01250", "rx_frequency": "146.61250"}]})";

  fs::path dir_;
};

// A row, a blank line filling the table up to its size, and a last row
// whose name a cut at the limit would shorten into another good name.
TEST_F(VskFleet, ATableUpToTheLimitIsReadWholeAndALongerOneIsRefused) {
  constexpr std::size_t kLimit = 16u << 20;
  const std::string head = "name\r\nR1\r\n", tail = "\r\nR2X";
  struct Case {
    const char* what;
    std::size_t size;
    bool built;
  };
  const Case cases[] = {{"one byte under", kLimit - 1, true}, {"at the limit", kLimit, true},
                        {"one byte over", kLimit + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("big.csv", head + std::string(c.size - head.size() - tail.size(), ' ') + tail);
    ASSERT_EQ(fs::file_size(dir_ / "big.csv"), c.size);
    fs::remove_all(dir_ / "out");
    const auto r = fleet("big.csv", "out");
    if (c.built) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "2 radios built into out (out/manifest.csv lists them)\n");
      EXPECT_TRUE(fs::exists(dir_ / "out" / "R2X.bin"));
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "vsk: big.csv: larger than a fleet table can be (16 MiB)\n");
      EXPECT_FALSE(fs::exists(dir_ / "out"));
    }
  }
}

TEST_F(VskFleet, AnOutputThatCannotTakeAFleetIsNamedWithWhatIsWrong) {
  write("fleet.csv", "name\r\nR1\r\n");
  write("file", "x");
  fs::create_symlink("gone/fleet", dir_ / "dangling");
  fs::create_symlink("file", dir_ / "to-file");
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  struct Case {
    std::string out;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"", 2, "vsk: -o '': an empty name names no folder\n"},
      {"dangling", 1, "vsk: dangling: cannot be created: a symbolic link to gone/fleet, which does not exist\n"},
      {"file", 1, "vsk: file: cannot be created: not a folder but a regular file\n"},
      {"to-file", 1, "vsk: to-file: cannot be created: not a folder but a regular file\n"},
      {"loop-a", 1, "vsk: loop-a: cannot be created: Too many levels of symbolic links\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("-o '" + c.out + "'");
    const auto r = fleet("fleet.csv", c.out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // Nothing was made, through the link or beside it.
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  EXPECT_EQ(slurp(dir_ / "file"), "x");
  EXPECT_FALSE(fs::exists(dir_ / "R1.bin"));

  // A link to a folder that is there is written through.
  fs::create_directories(dir_ / "gone" / "fleet");
  const auto r = fleet("fleet.csv", "dangling");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_TRUE(fs::exists(dir_ / "gone" / "fleet" / "R1.bin"));
}

// The files of one fleet folder by name.
std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = slurp(e.path());
  return files;
}

// A started run of vsk killed once it renamed `renames` files into `out`
// (those it renamed before the kill landed count too), or after `delay`
// when `renames` is negative.
test::RunResult killed_run(const test::Started& started, int watch, int renames, std::chrono::microseconds delay) {
  if (renames < 0) {
    std::this_thread::sleep_for(delay);
  } else {
    alignas(inotify_event) char buf[4096];
    int seen = 0;
    while (seen < renames) {
      pollfd p{watch, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;  // the run ended first
      const ssize_t n = ::read(watch, buf, sizeof buf);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->mask & IN_MOVED_TO) ++seen;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }
  ::kill(started.pid, SIGKILL);
  return test::finish_program(started);
}

// However a run replacing one fleet by another is cut short, every radio
// file is the old one or the new one, and the manifest lists one whole fleet.
TEST_F(VskFleet, ARunKilledAtAnyMomentLeavesOneWholeManifestAndWholeFiles) {
  constexpr int kRadios = 30;
  const int kills = std::getenv("VSK_FLEET_KILLS") ? std::atoi(std::getenv("VSK_FLEET_KILLS")) : 40;
  std::string tables[2] = {"name,identification.prom_number,id_code\r\n", "name,identification.prom_number,id_code\r\n"};
  for (int i = 0; i < kRadios; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "FW-%03d,%d,%05d\r\n", i, 100 + i, 10000 + i);
    tables[0] += row;
    std::snprintf(row, sizeof row, "FW-%03d,%d,%05d\r\n", i, 200 + i, 20000 + i);
    tables[1] += row;
  }
  write("a.csv", tables[0]);
  write("b.csv", tables[1]);
  const char* names[2] = {"a.csv", "b.csv"};
  // Each fleet built whole on its own: what its files hold.
  std::map<std::string, std::string> whole[2];
  const auto started_at = std::chrono::steady_clock::now();
  for (int f = 0; f < 2; ++f) {
    const std::string ref = std::string("whole-") + names[f];
    ASSERT_EQ(fleet(names[f], ref).status, 0);
    whole[f] = files_in(dir_ / ref);
    ASSERT_EQ(whole[f].size(), 2u * kRadios + 1);
  }
  const auto run_time = (std::chrono::steady_clock::now() - started_at) / 2;
  for (const auto& [name, bytes] : whole[0]) ASSERT_NE(bytes, whole[1].at(name)) << name;

  ASSERT_EQ(fleet("a.csv", "out").status, 0);
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (dir_ / "out").c_str(), IN_MOVED_TO), 0);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::regex temporary(R"(FW-\d{3}\.(dat|bin)\.tmp\d+-\d+|manifest\.csv\.tmp\d+-\d+)");
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int f = static_cast<int>(random() % 2);
    // Half the kills while the files are renamed, where a manifest could go
    // missing; the others at any moment of the run.
    const int renames = kill % 2 ? static_cast<int>(random() % (2 * kRadios + 1)) : -1;
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(run_time * (random() % 1000) / 1000);
    const test::Started started = test::start_program(test::vsk_binary(), fleet_args(names[f], "out"), dir_);
    ASSERT_GT(started.pid, 0);
    killed_run(started, watch, renames, delay);
    for (char buf[4096]; ::read(watch, buf, sizeof buf) > 0;) {
    }

    const auto now = files_in(dir_ / "out");
    ASSERT_TRUE(now.contains("manifest.csv"));
    const std::string& manifest = now.at("manifest.csv");
    EXPECT_TRUE(manifest == whole[0].at("manifest.csv") || manifest == whole[1].at("manifest.csv"));
    for (const auto& [name, bytes] : whole[0]) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(now.contains(name));
      EXPECT_TRUE(now.at(name) == bytes || now.at(name) == whole[1].at(name));
    }
    for (const auto& [name, bytes] : now)
      EXPECT_TRUE(whole[0].contains(name) || std::regex_match(name, temporary)) << name;
    if (::testing::Test::HasFailure()) break;
  }
  ::close(watch);

  // A whole run after the kills: the new fleet alone, no temporary left.
  ASSERT_EQ(fleet("b.csv", "out").status, 0);
  EXPECT_EQ(files_in(dir_ / "out"), whole[1]);
}

}  // namespace
}  // namespace vsk
