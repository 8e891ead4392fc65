// The printers: the port's status bits, the device, a file and the spooler,
// each failure told, and a spooler that never ends stopped.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sim/sim_printer.h"
#include "support/fs_faults.h"
#include "support/watchdog.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

// Every byte value, printer reset and CP437 box characters among them.
std::string all_bytes() {
  std::string s = "\x1b@";
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s + "\xda\xc4\xbf\n\r\r\f";
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("vsk-printer-" + std::to_string(::getpid()) + "-" + std::to_string(n()++));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  static int& n() {
    static int i = 0;
    return i;
  }
};

// LPGETSTATUS words: SELECTED 0x10, ERROR 0x08 (low = error), PAPER END 0x20.
TEST(PrinterStatusBits, FromTheLinuxStatusWord) {
  struct Case {
    int lp;
    std::uint8_t bits;
  };
  const Case cases[] = {
      {0xD8, 0},                                                            // selected, no error, not busy
      {0x18, 0},                                                            // busy alone is no fault
      {0xC8, printer_bits::kTimeout},                                       // not selected: offline
      {0xD0, printer_bits::kIoError},                                       // ERROR line low
      {0xF8, printer_bits::kOutOfPaper},                                    // paper end
      {0x28, printer_bits::kTimeout | printer_bits::kOutOfPaper},           // offline and out of paper
      {0x00, printer_bits::kTimeout | printer_bits::kIoError},              // nothing connected
  };
  for (const auto& c : cases) EXPECT_EQ(printer_bits_from_lp_status(c.lp), c.bits) << std::hex << c.lp;
}

TEST(DevicePrinter, StatusFromTheDeviceAndItsOpenFailure) {
  sim::SimPrinterState state;
  DevicePrinter printer(std::make_unique<sim::SimPrinterDevice>(state));
  EXPECT_EQ(printer.status().bits, 0);
  state.lp_status = 0x28;
  EXPECT_EQ(printer.status().bits, printer_bits::kTimeout | printer_bits::kOutOfPaper);
  state.lp_status = std::nullopt;  // a character device that is no printer
  EXPECT_EQ(printer.status().bits, 0);
  state.open_error = EACCES;
  const auto s = printer.status();
  EXPECT_EQ(s.bits, printer_bits::kIoError);
  EXPECT_NE(s.reason.find("/dev/usb/lp0"), std::string::npos) << s.reason;
  EXPECT_NE(s.reason.find("permission"), std::string::npos) << s.reason;
}

TEST(DevicePrinter, SendsEveryByteUnchanged) {
  sim::SimPrinterState state;
  DevicePrinter printer(std::make_unique<sim::SimPrinterDevice>(state));
  const auto r = printer.print(all_bytes());
  EXPECT_TRUE(r.ok()) << describe(r);
  EXPECT_EQ(state.received, all_bytes());
}

TEST(DevicePrinter, FailuresWhilePrintingAreReported) {
  {
    sim::SimPrinterState state;
    state.fail_after = 100;
    DevicePrinter printer(std::make_unique<sim::SimPrinterDevice>(state));
    const auto r = printer.print(all_bytes());
    EXPECT_EQ(r.failure, PrintFailure::write_failed);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(state.received.size(), 100u);
    EXPECT_EQ(describe(r), "writing to /dev/usb/lp0 failed: Input/output error");
  }
  {
    // Takes part, then nothing: after the stall limit it is a failure, not a hang.
    sim::SimPrinterState state;
    state.take_only = 10;
    DevicePrinter printer(std::make_unique<sim::SimPrinterDevice>(state));
    const auto r = printer.print(all_bytes());
    EXPECT_EQ(r.failure, PrintFailure::stalled);
    EXPECT_EQ(state.received.size(), 10u);
    EXPECT_NE(describe(r).find("took no data"), std::string::npos);
  }
  {
    sim::SimPrinterState state;
    state.open_error = ENODEV;
    DevicePrinter printer(std::make_unique<sim::SimPrinterDevice>(state));
    const auto r = printer.print("x");
    EXPECT_EQ(r.failure, PrintFailure::open_failed);
    EXPECT_EQ(r.error, ENODEV);
  }
}

TEST(DevicePrinter, RealDeviceThatRefusesWrites) {
  // /dev/full takes no byte: the failure must come back, not a success.
  DevicePrinter printer(std::make_unique<FdPrinterDevice>("/dev/full"));
  EXPECT_EQ(printer.status().bits, 0);  // no printer status: ready
  const auto r = printer.print(all_bytes());
  EXPECT_EQ(r.failure, PrintFailure::write_failed);
  EXPECT_EQ(r.error, ENOSPC);
  DevicePrinter missing(std::make_unique<FdPrinterDevice>("/dev/usb/lp-none"));
  EXPECT_EQ(missing.status().bits, printer_bits::kIoError);
  EXPECT_NE(missing.status().reason.find("does not exist"), std::string::npos);
}

TEST(FilePrinter, AppendsTheBytesUnchanged) {
  TempDir dir;
  const fs::path file = dir.path / "pages.prn";
  FilePrinter printer(file.string());
  EXPECT_EQ(printer.status().bits, 0);
  EXPECT_TRUE(printer.print(all_bytes()).ok());
  EXPECT_TRUE(printer.print("second").ok());
  EXPECT_EQ(read_file(file), all_bytes() + "second");
}

TEST(FilePrinter, UnwritableFileIsAFailureNamingIt) {
  TempDir dir;
  FilePrinter printer((dir.path / "no-such-folder" / "pages.prn").string());
  const auto r = printer.print("x");
  EXPECT_EQ(r.failure, PrintFailure::open_failed);
  EXPECT_NE(describe(r).find("no-such-folder/pages.prn: No such file or directory"), std::string::npos)
      << describe(r);
  // A write that fails part way (the disk full) is a failure too.
  const fs::path file = dir.path / "pages.prn";
  test::FileSizeLimit limit(100);
  const auto cut = FilePrinter(file.string()).print(std::string(4096, 'x'));
  EXPECT_EQ(cut.failure, PrintFailure::write_failed);
  EXPECT_EQ(cut.error, EFBIG);
}

// Only a regular file takes pages: a named pipe nobody reads would hold the
// program for ever, one that is read or a device would swallow them.
TEST(FilePrinter, WhatIsNotARegularFileIsRefusedAtOnce) {
  test::Watchdog guard("printing into a named pipe", std::chrono::seconds(20));
  TempDir dir;
  const fs::path fifo = dir.path / "p";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    const auto r = FilePrinter(fifo.string()).print(all_bytes());
    EXPECT_EQ(r.failure, PrintFailure::not_a_file);
    EXPECT_EQ(describe(r), fifo.string() + " is a named pipe, not a regular file");
  }
  {
    // With a reader the pipe would take the pages: still refused, nothing sent.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(FilePrinter(fifo.string()).print(all_bytes()).failure, PrintFailure::not_a_file);
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
  }
  const auto r = FilePrinter("/dev/null").print(all_bytes());
  EXPECT_EQ(r.failure, PrintFailure::not_a_file);
  EXPECT_EQ(describe(r), "/dev/null is a character device, not a regular file");
  // Through a link the file it names counts.
  const fs::path file = dir.path / "pages.prn";
  fs::create_symlink(file, dir.path / "link.prn");
  EXPECT_TRUE(FilePrinter((dir.path / "link.prn").string()).print("abc").ok());
  EXPECT_EQ(read_file(file), "abc");
}

// A stand-in for the spooler: keeps its arguments and its input, says
// something on stderr and ends with the given status.
fs::path spooler_stand_in(const fs::path& dir, int exit_status, bool read_input = true) {
  const fs::path script = dir / "lp";
  std::ofstream out(script);
  out << "#!/bin/sh\n"
      << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir / "args").string() << "'\n"
      << (read_input ? "cat > '" + (dir / "input").string() + "'\n" : std::string())
      << "echo 'request id is fake-1 (1 file(s))'\n"
      << "echo 'lp: printer on fire' >&2\n"
      << "exit " << exit_status << "\n";
  out.close();
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST(SpoolerPrinter, StartsTheSpoolerRawWithAFixedArgumentList) {
  EXPECT_EQ(spooler_arguments("lp", ""), (std::vector<std::string>{"lp", "-o", "raw"}));
  EXPECT_EQ(spooler_arguments("lp", "office; rm -rf x"),
            (std::vector<std::string>{"lp", "-o", "raw", "-d", "office; rm -rf x"}));
  TempDir dir;
  const fs::path lp = spooler_stand_in(dir.path, 0);
  SpoolerPrinter printer("Werkplaats $HOME", lp.string());
  EXPECT_EQ(printer.status().bits, 0);
  const auto r = printer.print(all_bytes());
  EXPECT_TRUE(r.ok()) << describe(r);
  // No shell: the queue name arrives as one argument, untouched.
  EXPECT_EQ(read_file(dir.path / "args"), "-o\nraw\n-d\nWerkplaats $HOME\n");
  EXPECT_EQ(read_file(dir.path / "input"), all_bytes());
}

TEST(SpoolerPrinter, NonZeroExitIsAFailureWithWhatItSaid) {
  TempDir dir;
  SpoolerPrinter printer("", spooler_stand_in(dir.path, 3).string());
  const auto r = printer.print("page");
  EXPECT_EQ(r.failure, PrintFailure::spooler_failed);
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_EQ(r.output, "lp: printer on fire");
  EXPECT_NE(describe(r).find("exit status 3: lp: printer on fire"), std::string::npos) << describe(r);
}

TEST(SpoolerPrinter, SpoolerThatLeavesEarlyDoesNotEndTheProgram) {
  TempDir dir;
  SpoolerPrinter printer("", spooler_stand_in(dir.path, 0, false).string());
  // More than a pipe holds, to a reader that is gone: SIGPIPE must not kill us.
  const std::string big(1 << 20, 'x');
  const auto r = printer.print(big);
  EXPECT_EQ(r.failure, PrintFailure::write_failed);
  EXPECT_EQ(r.error, EPIPE);
}

// Whether the process is gone (or only a zombie no one has reaped yet).
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const auto state = text.find(") ");
  return state != std::string::npos && (text[state + 2] == 'Z' || text[state + 2] == 'X');
}

bool ends_soon(pid_t pid) {
  for (int i = 0; i < 400 && !ended(pid); ++i) ::usleep(5'000);
  return ended(pid);
}

// A spooler that never ends is stopped after the limit, with what it
// started, and the failure says so: the program never waits without end.
TEST(SpoolerPrinter, OneThatNeverEndsIsStoppedAfterTheLimit) {
  test::Watchdog guard("a spooler that never ends", std::chrono::seconds(60));
  struct Case {
    const char* what;
    std::string body;  // the stand-in's shell text; it writes the pid to wait for to $PIDS
    std::size_t pages;
    PrintFailure failure;
    const char* told;
  };
  const Case cases[] = {
      {"takes no input", "echo $$ > \"$PIDS\"\nexec sleep 100000\n", 2000, PrintFailure::did_not_end,
       "did not end within 200 ms of the last page and was stopped"},
      {"reads, then sleeps", "echo $$ > \"$PIDS\"\ncat > /dev/null\nexec sleep 100000\n", 1 << 20,
       PrintFailure::did_not_end, "did not end within 200 ms of the last page and was stopped"},
      {"leaves a child waiting", "sleep 100000 &\necho $! > \"$PIDS\"\nwait\n", 2000, PrintFailure::did_not_end,
       "did not end within 200 ms"},
      {"pages beyond what a pipe holds, never read", "echo $$ > \"$PIDS\"\nexec sleep 100000\n", 1 << 20,
       PrintFailure::stalled, "took no data for 200 ms"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path lp = dir.path / "lp";
    const fs::path pids = dir.path / "pids";
    {
      std::ofstream out(lp);
      out << "#!/bin/sh\nPIDS='" << pids.string() << "'\n" << c.body;
    }
    fs::permissions(lp, fs::perms::owner_all);
    SpoolerPrinter printer("", lp.string(), 200);
    const auto r = printer.print(std::string(c.pages, 'x'));
    EXPECT_EQ(r.failure, c.failure) << c.what;
    EXPECT_NE(describe(r).find(c.told), std::string::npos) << c.what << ": " << describe(r);
    EXPECT_EQ(describe(r).rfind("the spooler (" + lp.string() + " -o raw)", 0), 0u) << describe(r);
    std::ifstream in(pids);
    pid_t pid = 0;
    ASSERT_TRUE(in >> pid) << c.what;
    EXPECT_TRUE(ends_soon(pid)) << c.what << ": process " << pid << " still runs";
    if (!ended(pid)) ::kill(pid, SIGKILL);
  }
}

TEST(SpoolerPrinter, MissingSpoolerIsReported) {
  SpoolerPrinter printer("", "/nonexistent/lp");
  const auto r = printer.print("page");
  EXPECT_EQ(r.failure, PrintFailure::not_started);
  EXPECT_EQ(describe(r), "cannot start the spooler (/nonexistent/lp -o raw): No such file or directory");
}

TEST(MakePrinter, OneKindPerSetting) {
  TempDir dir;
  const auto file = dir.path / "out.prn";
  auto p = make_printer({PrinterKind::file, file.string()});
  EXPECT_TRUE(p->print("abc").ok());
  EXPECT_EQ(read_file(file), "abc");
  EXPECT_NE(dynamic_cast<SpoolerPrinter*>(make_printer({PrinterKind::spooler, ""}).get()), nullptr);
  EXPECT_NE(dynamic_cast<DevicePrinter*>(make_printer({PrinterKind::device, "/dev/usb/lp0"}).get()), nullptr);
}

}  // namespace
}  // namespace vsk
