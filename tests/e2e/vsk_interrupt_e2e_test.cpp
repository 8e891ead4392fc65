// vsk burn and vsk read stopped with Ctrl-C, as a technician stops them in a
// terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/pty_screen.h"
#include "eprom/sim/serial_programmer.h"
#include "eprom/sim/sim_eprom.h"
#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "vsk/run_vsk.h"

namespace vsk::e2e {
namespace {

namespace fs = std::filesystem;

// A folder with the templates and band data files and the simulated serial
// programmer in its settings, whose chip is kept in the folder.
void set_up_workshop(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(test::source_data()))
    if (e.path().extension() == ".nvr") fs::copy_file(e.path(), dir / e.path().filename());
  std::ofstream(dir / "vaskor.conf") << "serial_device = sim:eprom=.sim-eprom.bin\n";
}

// What vsk burns for a band data file of the folder.
EpromImage converted_image(const fs::path& dir, const char* name) {
  WorkingData data;
  reset_parameters(data, "21.11.26");
  SilentFeedback quiet;
  EXPECT_TRUE(read_data_file(dir / name, data).ok());
  decode_image(data, quiet);
  DataFolders folders;
  folders.first = {dir};
  EXPECT_TRUE(convert_to_eprom_format(data, folders, quiet).complete());
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return image;
}

// The address a stopped job names, or -1.
int address_named(const std::string& text) {
  const auto at = text.find("at address 0x");
  unsigned address = 0;
  if (at == std::string::npos || std::sscanf(text.c_str() + at, "at address 0x%x", &address) != 1) return -1;
  return static_cast<int>(address);
}

// Ctrl-C in the terminal during a burn: the address reached is named, the
// simulated chip keeps what was programmed up to there, the next burn's
// blank check refuses the partly programmed EPROM, and the status is 130.
TEST(VskStopped, CtrlCDuringABurnInATerminal) {
  TempDir dir;
  set_up_workshop(dir.path());
  // The programmer falls silent at 0xF00, so the burn is still going when
  // the key comes.
  PtyScreen s(LaunchOptions{test::vsk_binary().string(),
                            {"burn", "--port", "sim:silent-at=0xF00,eprom=.sim-eprom.bin", "hdata2u.nvr"},
                            dir.path(), 25, 100, {}});
  ASSERT_TRUE(s.wait_for_text("burning")) << s.screen_text();
  s.send("\x03");
  ASSERT_TRUE(s.wait_until([&] { return s.exited(); })) << s.screen_text();
  EXPECT_EQ(s.wait_exit(), 130) << s.output();
  const int reached = address_named(s.output());
  ASSERT_GT(reached, 0) << s.output();
  EXPECT_LE(reached, 0xF00);
  EXPECT_NE(s.output().find("the EPROM is partly programmed, and a blank check will refuse it"), std::string::npos)
      << s.output();

  const EpromImage image = converted_image(dir.path(), "hdata2u.nvr");
  const std::string chip = test::slurp(fs::path(dir.path()) / ".sim-eprom.bin");
  ASSERT_EQ(chip.size(), sim::kSimEpromSize);
  for (int a = 0; a < reached; ++a) ASSERT_EQ(static_cast<std::uint8_t>(chip[a]), image[a]) << a;
  for (std::size_t a = static_cast<std::size_t>(reached) + 1; a < kEpromSize; ++a)
    ASSERT_EQ(static_cast<std::uint8_t>(chip[a]), 0xFF) << a;
  const auto again = test::run_vsk({"burn", "hdata2u.nvr"}, dir.path());
  EXPECT_EQ(again.status, 4) << again.err;
}

// Whether the program holds `device` open yet.
bool holds_open(pid_t pid, const std::string& device) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    if (fs::read_symlink(fd.path(), ec) == device) return true;
  return false;
}

// Starts `vsk read` on the device as somebody without root's right to pass
// a tty's exclusive mode (the test process runs threads, so it does not fork
// to drop its rights).
constexpr const char* kSetpriv = "/usr/bin/setpriv";
test::Started start_read_as_nobody(const std::string& device, const fs::path& dir) {
  return test::start_program(kSetpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        test::vsk_binary().string(), "read", "--port", device, "-o", "x.bin"},
                             dir);
}

void wait_until_it_holds(const test::Started& started, const std::string& device) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!holds_open(started.pid, device) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// `vsk read` stopped with SIGINT once it holds the port; its exit status.
int read_stopped_by_ctrl_c(const std::string& device, const fs::path& dir) {
  const auto started = start_read_as_nobody(device, dir);
  wait_until_it_holds(started, device);
  ::kill(started.pid, SIGINT);
  return test::finish_program(started).status;
}

// Stopped with Ctrl-C or killed outright, a read on a pseudo-terminal leaves
// the device free for the next run of anybody.
TEST(VskStopped, PortIsFreeForTheNextRunAfterCtrlCOrKill) {
  if (!fs::exists(kSetpriv)) GTEST_SKIP() << "no setpriv to run vsk without root's rights";
  sim::SimEprom chip;
  chip.cells[0x300] = 0x02;
  sim::SerialFaults silent;
  silent.silent_at = 0x800;
  sim::PtySerialSimulator programmer(chip, silent);
  ::chmod(programmer.device().c_str(), 0666);
  TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  const std::string device = programmer.device();
  EXPECT_EQ(read_stopped_by_ctrl_c(device, dir.path()), 130);
  // The next run is not refused as "in use by another program".
  EXPECT_EQ(read_stopped_by_ctrl_c(device, dir.path()), 130);
  const auto killed = start_read_as_nobody(device, dir.path());
  wait_until_it_holds(killed, device);
  ::kill(killed.pid, SIGKILL);
  (void)test::finish_program(killed);
  EXPECT_EQ(read_stopped_by_ctrl_c(device, dir.path()), 130);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "x.bin"));
}

}  // namespace
}  // namespace vsk::e2e
