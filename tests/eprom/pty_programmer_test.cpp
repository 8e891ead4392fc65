// The serial programmer model on a pseudo-terminal, driven through the same
// termios port as a real device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

#include <fstream>

#include "eprom/eprom_jobs.h"
#include "eprom/programmer_device.h"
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
  {
    SerialProgrammer p(device, {});
    std::size_t last_done = 0;
    const auto r = serial_burn(p.link(), kSerialType2732, image,
                               [&](std::size_t done, std::size_t, std::uint16_t) { last_done = done; });
    EXPECT_EQ(r.status, JobStatus::ok) << describe(r);
    EXPECT_EQ(last_done, kEpromSize);
    p.finish();
  }
  // Another session sees the same chip: blank check refuses it, a read
  // returns it byte for byte.
  SerialProgrammer p(device, {});
  EXPECT_EQ(serial_burn(p.link(), kSerialType2732, image, {}).status, JobStatus::not_blank);
  EpromImage back{};
  const auto r = serial_read(p.link(), kSerialType2732, back, {});
  ASSERT_EQ(r.status, JobStatus::ok) << describe(r);
  EXPECT_EQ(back, image);
}

TEST(PtyProgrammer, SilentAtRandomAddressNamesItAndWaitsOneTimeOut) {
  const std::uint16_t at = static_cast<std::uint16_t>(1 + ::testing::UnitTest::GetInstance()->random_seed() % 4095);
  SimEprom chip;
  PtySerialSimulator sim(chip, SerialFaults{.silent_at = at});
  TermiosSerialPort port(sim.device(), {});
  WatchedPort watched(port);
  SystemClock clock;
  SerialLink link{watched, clock, short_timeouts()};
  const auto r = serial_burn(link, kSerialType2732, test::converted_image(), {});
  EXPECT_EQ(r.status, JobStatus::timeout);
  EXPECT_EQ(r.address, at) << describe(r);
  // One read meets the silence, and no read may wait longer than one time-out.
  EXPECT_EQ(watched.timed_out, 1);
  EXPECT_LE(watched.longest_allowed, short_timeouts().program);
}

TEST(PtyProgrammer, UnpluggedAdapterIsAClearErrorNotAHang) {
  SimEprom chip;
  PtySerialSimulator sim(chip, {});
  TermiosSerialPort port(sim.device(), {});
  SystemClock clock;
  SerialLink link{port, clock, short_timeouts()};
  link.timeouts.program = pc_ticks(300);  // a hang would show as a long wait
  try {
    serial_burn(link, kSerialType2732, test::converted_image(),
                [&](std::size_t done, std::size_t, std::uint16_t) {
                  if (done == 0x400) sim.unplug();
                });
    FAIL() << "the burn went on without its device";
  } catch (const PortError& e) {
    EXPECT_NE(std::string(e.what()).find("went away"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(sim.device()), std::string::npos) << e.what();
  }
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
