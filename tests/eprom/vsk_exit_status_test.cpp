// vsk(1)'s EXIT STATUS against the program: every status the page lists is
// the one a case of it gives, and the page lists every status of the cases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <set>
#include <thread>

#include "vsk_workshop.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::Workshop;

// The words of a font request: ".BR verify ," is "verify,", ".B burn" is
// "burn"; the alternating requests join their arguments without a blank.
std::string request_text(const std::string& line) {
  const auto space = line.find(' ');
  const bool alternating = space == 3;
  std::vector<std::string> args;
  std::string arg;
  bool quoted = false;
  for (std::size_t i = space + 1; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ' ' && !quoted) {
      if (!arg.empty()) args.push_back(arg);
      arg.clear();
    } else {
      arg += line[i];
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::string text;
  for (const auto& a : args) text += (text.empty() || alternating ? "" : " ") + a;
  return text;
}

// The entries of the page's EXIT STATUS by their tag ("0", "128 + the
// signal"), each as plain words: the font requests and escapes undone, the
// lines joined.
std::map<std::string, std::string> page_statuses() {
  const std::string page = test::slurp(test::source_data().parent_path() / "man" / "vsk.1");
  const auto start = page.find("\n.SH EXIT STATUS\n");
  std::istringstream section(page.substr(start + 1, page.find("\n.SH ", start + 1) - start));
  std::map<std::string, std::string> entries;
  std::string line, *body = nullptr;
  bool tag_next = false;
  while (std::getline(section, line)) {
    if (tag_next) {
      body = &entries[line.substr(line.find(' ') + 1)];
      tag_next = false;
    } else if (line == ".TP") {
      tag_next = true;
    } else if (line.starts_with(".PP") || line.starts_with(".SH")) {
      body = nullptr;
    } else if (body != nullptr) {
      if (line.starts_with(".")) line = request_text(line);
      line = std::regex_replace(line, std::regex("\\\\-"), "-");
      *body += (body->empty() ? "" : " ") + line;
    }
  }
  return entries;
}

// Whether the process holds a pseudo-terminal open: the serial simulator's,
// once the job runs.
bool holds_a_pty(pid_t pid) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    if (fd.path().filename() == "0" || fd.path().filename() == "1" || fd.path().filename() == "2") continue;
    const std::string to = fs::read_symlink(fd.path(), ec).string();
    if (to.rfind("/dev/pts/", 0) == 0 || to == "/dev/ptmx") return true;
  }
  return false;
}

// A burn stopped by SIGTERM while the programmer keeps it waiting.
int burn_stopped_by_sigterm(const Workshop& w) {
  const auto started =
      test::start_program(test::vsk_binary(), {"burn", "hdata2u.nvr", "--port", "sim:silent-at=0x10,timeout=30000"},
                          w.dir.path, {"XDG_STATE_HOME=" + w.state.path.string()});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!holds_a_pty(started.pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the job at its silent address
  ::kill(started.pid, SIGTERM);
  return test::finish_program(started).status;
}

TEST(VskExitStatus, EachStatusOfTheManualIsTheOneItsCaseGives) {
  Workshop w;
  std::ofstream(w.dir.path / "short.bin") << std::string(10, '\0');
  std::ofstream(w.dir.path / "bad.json") << R"({"band": 9})";
  // Each case, in the order it runs: a later one may need the chip an
  // earlier one left.
  struct Case {
    std::string status;  // as the page names it
    std::vector<std::string> args;
    int exit;
    const char* words;  // what the page's entry says of the case
  } cases[] = {
      {"0", {"show", "hdata2u.nvr"}, 0, "success"},
      {"1", {"show", "missing.dat"}, 1, "a file that cannot be read"},
      {"1", {"build", "bad.json"}, 1, "a value"},
      {"1", {"diff", "hdata4.nvr", "hdata2u.nvr"}, 1, "diff found the two sets different"},
      {"2", {"--bogus"}, 2, "an unknown command or option"},
      {"2", {"build", "bad.json", "--bin", "x.dat"}, 2, "an output named with the extension of another format"},
      {"2", {"burn", "short.bin", "--port", "sim"}, 2, "for burn and verify, a file that gives no image"},
      {"2", {"diff", "missing.dat", "hdata2u.nvr"}, 2, "for diff any trouble"},
      {"3", {"burn", "hdata2u.nvr", "--port", "sim:silent,timeout=20"}, 3, "not reachable or does not answer"},
      {"5", {"burn", "hdata2u.nvr", "--port", "sim:silent-at=0x123,timeout=20"}, 5, "a time-out"},
      {"0", {"erase", "--port", "sim"}, 0, "success"},
      {"6", {"burn", "hdata2u.nvr", "--port", "sim:mismatch-at=0x123"}, 6, "reads back wrong"},
      {"0", {"erase", "--port", "sim"}, 0, "success"},
      {"7", {"read", "--port", "sim", "-o", "blank.bin"}, 7, "no known software version"},
      {"0", {"burn", "hdata2u.nvr", "--port", "sim"}, 0, "success"},
      {"4", {"burn", "hdata2u.nvr", "--port", "sim"}, 4, "not blank"},
      {"8", {"verify", "hdata4.nvr", "--port", "sim"}, 8, "verify found differences"},
      {"0", {"log", "--limit", "1"}, 0, "log found rows"},
      {"1", {"log", "--customer", "nobody of that name"}, 1, "log found no row that matches"},
  };
  const std::map<std::string, std::string> page = page_statuses();
  std::set<std::string> tried;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(w.run(c.args).status, c.exit);
    ASSERT_TRUE(page.contains(c.status)) << "the page lists no status " << c.status;
    EXPECT_THAT(page.at(c.status), ::testing::HasSubstr(c.words));
    tried.insert(c.status);
  }
  ASSERT_EQ(w.run({"erase", "--port", "sim"}).status, 0);
  EXPECT_EQ(burn_stopped_by_sigterm(w), 128 + SIGTERM);
  ASSERT_TRUE(page.contains("128 + the signal"));
  EXPECT_THAT(page.at("128 + the signal"), ::testing::HasSubstr("143 for SIGTERM"));
  tried.insert("128 + the signal");
  std::set<std::string> listed;
  for (const auto& [status, words] : page) listed.insert(status);
  EXPECT_EQ(listed, tried);
}

}  // namespace
}  // namespace vsk
