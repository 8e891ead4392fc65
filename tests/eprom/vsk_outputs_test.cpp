// The last write of every vsk command, where it cannot be made: the command
// fails and says no word of success. An output that is a loop of symbolic
// links is refused and nothing is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "vsk_workshop.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::Workshop;

// A workshop with a job in every form the commands take, and an EPROM burnt
// from it.
struct JobWorkshop : Workshop {
  // What run() sets over the environment: the simulator's chip in the
  // workshop's state folder.
  std::vector<std::string> environment() const { return {"XDG_STATE_HOME=" + state.path.string()}; }
  JobWorkshop() {
    fs::copy_file(dir.path / "hdata2u.nvr", dir.path / "job.dat");
    std::ofstream(dir.path / "job.json") << run({"show", "--json", "job.dat"}).out;
    std::ofstream(dir.path / "plan.csv") << run({"channels", "export", "job.dat"}).out;
    std::ofstream(dir.path / "fleet.csv") << "name,identification.prom_number\nR1,101\n";
    burnt = run({"burn", "job.dat", "--port", "sim"}).status == 0;
  }
  bool burnt = false;
};

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Words that report a success, of any command.
const char* const kSuccessWords[] = {"EPROM read into", "EPROM programmed", "EPROM matches", "erased",
                                     "built into", "no differences", "number,"};

TEST(VskOutputs, AFailedLastWriteFailsTheCommand) {
  JobWorkshop w;
  ASSERT_TRUE(w.burnt);
  fs::create_directory(w.dir.path / "fleet");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* to_null;  // made a link to /dev/null, a device no file may replace
    bool stdout_full;     // the standard output on /dev/full instead
    int status;
  } cases[] = {
      {"build", {"build", "job.json", "--bin", "out.bin"}, "out.bin", false, 1},
      {"build's second output", {"build", "job.json", "--bin", "ok.bin", "--dat", "out.dat"}, "out.dat", false, 1},
      {"convert", {"convert", "job.dat"}, "job.int", false, 1},
      {"convert's log", {"convert", "job.dat", "--force"}, nullptr, true, 1},
      {"read", {"read", "--port", "sim", "-o", "back.bin"}, "back.bin", false, 1},
      {"read's line", {"read", "--port", "sim", "-o", "back2.bin"}, nullptr, true, 1},
      {"show", {"show", "job.dat"}, nullptr, true, 1},
      {"diff", {"diff", "job.dat", "job.json"}, nullptr, true, 2},
      {"verify's line", {"verify", "job.dat", "--port", "sim"}, nullptr, true, 1},
      {"burn", {"burn", "job.dat", "--port", "sim:eprom=chip.bin"}, "chip.bin", false, 1},
      {"erase", {"erase", "--port", "sim:eprom=chip.bin"}, "chip.bin", false, 1},
      {"channels export", {"channels", "export", "job.dat", "-o", "plan2.csv"}, "plan2.csv", false, 1},
      {"channels export to the output", {"channels", "export", "job.dat"}, nullptr, true, 1},
      {"channels import", {"channels", "import", "job.dat", "plan.csv", "-o", "new.json"}, "new.json", false, 1},
      {"fleet", {"fleet", "job.json", "fleet.csv", "-o", "fleet"}, "fleet/manifest.csv", false, 1},
      {"blank's line", {"blank", "--port", "sim:eprom=fresh.bin"}, nullptr, true, 1},
      {"types", {"types"}, nullptr, true, 1},
      {"log", {"log"}, nullptr, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = c.to_null ? w.dir.path / c.to_null : fs::path{};
    if (c.to_null) fs::create_symlink("/dev/null", link);
    test::Streams streams;
    if (c.stdout_full) streams.out = "/dev/full";
    const auto r = test::run_program(test::vsk_binary(), c.args, w.dir.path, w.environment(), streams);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (const char* words : kSuccessWords) EXPECT_THAT(r.out, ::testing::Not(HasSubstr(words)));
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.rfind("vsk: ", 0), 0u) << r.err;
    // The converter's log says "successfull" of each output written beside
    // its target, and then that none took its place.
    if (c.args[0] == "convert" && !c.stdout_full) {
      EXPECT_TRUE(r.out.ends_with("No output of job.dat was replaced\n")) << r.out;
    }
    if (c.to_null) {
      EXPECT_THAT(r.err, HasSubstr(c.to_null));
      EXPECT_TRUE(fs::is_symlink(link));
      fs::remove(link);
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// ln -s b a; ln -s a b: no write ends anywhere, and the links stay as they
// were.
TEST(VskOutputs, ALoopOfLinksIsRefusedAndNothingIsWritten) {
  JobWorkshop w;
  ASSERT_TRUE(w.burnt);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {"build", {"build", "job.json", "--dat", "a.dat"}, "a.dat"},
      {"channels import", {"channels", "import", "job.dat", "plan.csv", "-o", "a.json"}, "a.json"},
      {"read", {"read", "--port", "sim", "-o", "a.bin"}, "a.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path a = w.dir.path / c.output, b = w.dir.path / (std::string("b-") + c.output);
    fs::create_symlink(b.filename(), a);
    fs::create_symlink(a.filename(), b);
    const auto before = entries(w.dir.path);
    const auto r = w.run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vsk: " + std::string(c.output) + ": cannot be created: Too many levels of symbolic links\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_symlink(a));
    EXPECT_EQ(fs::read_symlink(a), b.filename());
    EXPECT_EQ(fs::read_symlink(b), a.filename());
    EXPECT_EQ(entries(w.dir.path), before);
  }
}

// "-": the EPROM read into the standard output as its 4096 bytes, and a
// burn and a verify of the standard input.
TEST(VskOutputs, TheStandardStreamsTakeAnEprom) {
  JobWorkshop w;
  ASSERT_TRUE(w.burnt);
  const auto read = w.run({"read", "--port", "sim", "-o", "-"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, test::slurp(w.chip()).substr(0, kEpromSize));
  EXPECT_THAT(read.err, HasSubstr("EPROM read into the standard output"));
  std::ofstream(w.dir.path / "chip.bin", std::ios::binary) << read.out;
  test::Streams from_chip;
  from_chip.in = w.dir.path / "chip.bin";
  auto r = test::run_program(test::vsk_binary(), {"verify", "-", "--port", "sim"}, w.dir.path, w.environment(), from_chip);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(w.run({"erase", "--port", "sim"}).status, 0);
  r = test::run_program(test::vsk_binary(), {"burn", "-", "--port", "sim"}, w.dir.path, w.environment(), from_chip);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::slurp(w.chip()).substr(0, kEpromSize), read.out);
  EXPECT_FALSE(fs::exists(w.dir.path / "-"));
}

}  // namespace
}  // namespace vsk
