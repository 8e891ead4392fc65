// The serial programmer model on a pseudo-terminal, driven through the same
// termios port as a real device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

#include <fstream>

#include "eprom/eprom_sequences.h"
#include "eprom/programmer_kinds.h"
#include "eprom/serial_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "platform/port_error.h"
#include "sim_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using sim::PtySerialSimulator;
using sim::SerialFaults;
using sim::SimEprom;

// Short real time-outs: the faults below must cost milliseconds, not minutes.
SerialTimeouts short_timeouts() {
  const Micros t{50'000};
  return {t, t, t, Micros{1'000}};
}

// A port that notes what each read was allowed to wait and which reads
// ended without a byte.
struct WatchedPort : SerialPort {
  explicit WatchedPort(SerialPort& inner) : inner(inner) {}
  void write(std::span<const std::uint8_t> b) override { inner.write(b); }
  std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) override {
    longest_allowed = std::max(longest_allowed, deadline - clock.now());
    auto r = inner.read_byte(clock, deadline);
    if (!r) ++timed_out;
    return r;
  }
  void discard_input() override { inner.discard_input(); }
  SerialPort& inner;
  Micros longest_allowed{0};
  int timed_out = 0;
};

TEST(PtyProgrammer, BurnThenReadBackAConvertedImage) {
  test::ScratchDir dir;
  const EpromImage image = test::converted_image();
  const std::string device = "sim:eprom=" + (dir.path / "chip.bin").string();
  const ProgrammerKinds kinds = builtin_programmer_kinds();
  const ProgrammerAt at(*kinds.find("serial"), device, kEpromTypes[0], {});
  SystemClock clock;
  Work work(clock);
  std::size_t last_done = 0;
  work.progress = [&](std::size_t done, std::size_t, std::uint16_t) { last_done = done; };
  const OperationRecord r = burn_eprom(at, image, work);
  EXPECT_EQ(r.status, OperationStatus::ok) << r.reason;
  EXPECT_EQ(last_done, kEpromSize);
  // Another session sees the same chip: the blank check refuses it, a read
  // returns it byte for byte.
  EXPECT_EQ(burn_eprom(at, image, Work(clock)).status, OperationStatus::not_blank);
  EpromImage back{};
  const OperationRecord read = read_eprom(at, back, ReadScope::whole, {}, Work(clock));
  ASSERT_EQ(read.status, OperationStatus::ok) << read.reason;
  EXPECT_EQ(back, image);
}

// A programmer whose long reads come back garbled from address 100 on: the
// whole read fails its checksum and names both values; the chip's version
// byte, read on its own, passes.
TEST(PtyProgrammer, GarbledReadFailsTheChecksum) {
  const EpromImage image = test::converted_image();
  SimEprom chip;
  std::copy(image.begin(), image.end(), chip.cells.begin());
  PtySerialSimulator sim(chip, SerialFaults{.garbage_at = 100});
  TermiosSerialPort port(sim.device(), {});
  SystemClock clock;
  SerialProgrammer programmer(port, clock, short_timeouts());
  EpromImage back{};
  const OperationRecord r =
      read_eprom(ProgrammerAt(programmer, "serial", sim.device(), kEpromTypes[0]), back, ReadScope::whole, {}, Work(clock));
  EXPECT_EQ(r.status, OperationStatus::bad_checksum) << r.reason;
  EXPECT_EQ(back, EpromImage{});
  EXPECT_FALSE(r.checksum.holds());
}

TEST(PtyProgrammer, SilentAtRandomAddressNamesItAndWaitsOneTimeOut) {
  const std::uint16_t at = static_cast<std::uint16_t>(1 + ::testing::UnitTest::GetInstance()->random_seed() % 4095);
  SimEprom chip;
  PtySerialSimulator sim(chip, SerialFaults{.silent_at = at});
  TermiosSerialPort port(sim.device(), {});
  WatchedPort watched(port);
  SystemClock clock;
  SerialProgrammer programmer(watched, clock, short_timeouts());
  const OperationRecord r =
      burn_eprom(ProgrammerAt(programmer, "serial", sim.device(), kEpromTypes[0]), test::converted_image(), Work(clock));
  EXPECT_EQ(r.status, OperationStatus::timeout);
  EXPECT_EQ(r.address, at) << r.reason;
  // One read meets the silence, and no read may wait longer than one time-out.
  EXPECT_EQ(watched.timed_out, 1);
  EXPECT_LE(watched.longest_allowed, short_timeouts().program);
}

TEST(PtyProgrammer, UnpluggedAdapterIsAClearErrorNotAHang) {
  SimEprom chip;
  PtySerialSimulator sim(chip, {});
  TermiosSerialPort port(sim.device(), {});
  SystemClock clock;
  SerialTimeouts timeouts = short_timeouts();
  timeouts.program = pc_ticks(300);  // a hang would show as a long wait
  SerialProgrammer programmer(port, clock, timeouts);
  Work work(clock);
  work.progress = [&](std::size_t done, std::size_t, std::uint16_t) {
    if (done == 0x400) sim.unplug();
  };
  const Micros start = clock.now();
  const OperationRecord r =
      burn_eprom(ProgrammerAt(programmer, "serial", sim.device(), kEpromTypes[0]), test::converted_image(), work);
  EXPECT_EQ(r.status, OperationStatus::unreachable);
  EXPECT_NE(r.reason.find("went away"), std::string::npos) << r.reason;
  EXPECT_NE(r.reason.find(sim.device()), std::string::npos) << r.reason;
  EXPECT_LT(clock.now() - start, pc_ticks(300));
}

TEST(PtyProgrammer, ByteFFSurvivesTheLineErrorMarks) {
  // 0xFF is doubled by the kernel when line errors are marked; the port must
  // undo that, or the blank check (answer 0xFF) would fail.
  SimEprom chip;
  PtySerialSimulator sim(chip, {});
  TermiosSerialPort port(sim.device(), {});
  SystemClock clock;
  SerialLink link{port, clock, short_timeouts()};
  EXPECT_TRUE(serial_blank_check(link));
  chip.cells[0x300] = 0xFF;
  chip.cells[0x301] = 0x00;
  EXPECT_EQ(serial_read_plausibility(link), 0xFF);
  EpromImage image{};
  serial_read_rest(link, image, {});
  EXPECT_EQ(image[0x301], 0x00);
  EXPECT_EQ(image[0x302], 0xFF);
}

// Paced, the line never answers sooner than the wire allows, and what the
// link itself takes between an answer and its next command is counted on top:
// the terminal's own delays are all the line end may take out.
struct PacedCase {
  const char* name;
  bool line_end;
  Micros pause;  // the link's own time after each answer
};

class PacedLine : public ::testing::TestWithParam<PacedCase> {};

TEST_P(PacedLine, TakesTheWireAndTheLinksOwnTime) {
  SimEprom chip;
  PtySerialSimulator sim(chip, {}, true);
  TermiosSerialPort port(sim.device(), {});
  sim::LineEnd end(port, sim);
  SystemClock clock;
  SerialLink link{GetParam().line_end ? static_cast<SerialPort&>(end) : port, clock, short_timeouts()};
  constexpr int kCells = 12;
  const Micros start = clock.now();
  for (int i = 0; i < kCells; ++i) {
    // Read next: one byte out, a blank cell back.
    ASSERT_EQ(serial_command(link, 0xB4, {}, false, link.timeouts.program), 0xFF) << i;
    clock.sleep_for(GetParam().pause);
  }
  const auto least = kCells * (2 * sim::kByteTime9600 + GetParam().pause);
  EXPECT_GE(clock.now() - start, least);
}

INSTANTIATE_TEST_SUITE_P(Ends, PacedLine,
                         ::testing::Values(PacedCase{"bare_port", false, Micros{0}},
                                           PacedCase{"line_end", true, Micros{0}},
                                           PacedCase{"line_end_link_pausing", true, Micros{3'000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialPortOpen, MissingNotATtyAndBusyAreNamed) {
  const auto message = [](const std::string& device) {
    try {
      TermiosSerialPort port(device, {});
    } catch (const PortError& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  EXPECT_EQ(message("/dev/ttyNOSUCH9"), "serial device /dev/ttyNOSUCH9 does not exist");
  EXPECT_EQ(message("/dev/null"), "/dev/null is not a serial device");
  SimEprom chip;
  PtySerialSimulator sim(chip, {});
  TermiosSerialPort first(sim.device(), {});
  EXPECT_EQ(message(sim.device()), "serial device " + sim.device() + " is in use by another program");
}

TEST(SerialPortOpen, PermissionNamesTheOwningGroup) {
  test::ScratchDir dir;
  const auto file = dir.path / "ttyS0";
  std::ofstream(file).put('x');
  const group* dialout = ::getgrnam("dialout");
  if (dialout != nullptr && ::chown(file.c_str(), static_cast<uid_t>(-1), dialout->gr_gid) == 0) {
    EXPECT_EQ(open_error_message("serial device", file.string(), EACCES),
              "no permission to open serial device " + file.string() +
                  ": add your user to the group 'dialout' that owns " + file.string() + ", then log in again");
  }
  ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), 0), ::geteuid() == 0 ? 0 : -1);
  if (::geteuid() == 0) {
    // A root-owned device has no group to join.
    EXPECT_EQ(open_error_message("serial device", file.string(), EACCES),
              "no permission to open serial device " + file.string());
  }
}

}  // namespace
}  // namespace vsk
