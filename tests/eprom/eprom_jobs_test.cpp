#include "eprom/eprom_jobs.h"

#include <gtest/gtest.h>

#include <csignal>

#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "platform/parallel_port.h"
#include "platform/interrupt.h"
#include "platform/port_error.h"
#include "sim_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using test::Ps852Bench;

TEST(Ps852Jobs, BurnAndReadBackAConvertedImageForEachType) {
  const EpromImage image = test::converted_image();
  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE(type);
    Ps852Bench b(type);
    std::size_t done = 0;
    const auto r = ps852_burn(b.link, image, [&](std::size_t d, std::size_t, std::uint16_t) { done = d; });
    ASSERT_EQ(r.status, JobStatus::ok) << describe(r);
    EXPECT_EQ(done, kEpromSize);
    EXPECT_EQ(b.model.stats().short_pulses, 0);
    EXPECT_EQ(b.model.stats().pulses, static_cast<long>(kEpromSize));
    // Pulses alone take 4096 times the pulse time on the virtual clock.
    EXPECT_GE(b.clock.now(), kPs852Types[type].pulse * 4096);
    EpromImage back{};
    ASSERT_EQ(ps852_read(b.link, back, {}).status, JobStatus::ok);
    EXPECT_EQ(back, image);
    EXPECT_EQ(ps852_burn(b.link, image, {}).status, JobStatus::not_blank);
  }
}

TEST(Ps852Jobs, FailuresLeaveTheImageAndEndAllOff) {
  const EpromImage image = test::converted_image();
  {
    Ps852Bench b(0, {.dead = sim::DeadLink::stuck_low});
    EXPECT_EQ(ps852_burn(b.link, image, {}).status, JobStatus::not_ready);
  }
  {
    Ps852Bench b(2, {.dead_cell = 0x300, .trace = true});
    const auto r = ps852_burn(b.link, image, {});
    EXPECT_EQ(r.status, JobStatus::mismatch);
    EXPECT_EQ(r.address, 0x300);
    EXPECT_EQ(b.model.latched_words().back(), 0u);  // all off
  }
  Ps852Bench b(0, {.trace = true});
  b.chip.cells[0x300] = 0x03;
  EpromImage untouched{};
  untouched.fill(0x11);
  const auto r = ps852_read(b.link, untouched, {});
  EXPECT_EQ(r.status, JobStatus::refused);
  EXPECT_EQ(r.answer, 0x03);
  EXPECT_EQ(untouched[0x300], 0x11);
  EXPECT_EQ(b.model.latched_words().back(), 0u);  // all off
}

TEST(SerialJobs, ReadFillsEveryCellAndRefusalKeepsTheImage) {
  const EpromImage image = test::converted_image();
  sim::SimEprom chip;
  std::copy(image.begin(), image.end(), chip.cells.begin());
  sim::SerialProgrammerModel model(chip);
  sim::SimSerialPort port(model);
  VirtualClock clock;
  SerialLink link{port, clock};
  EpromImage back{};
  ASSERT_EQ(serial_read(link, kSerialType2732, back, {}).status, JobStatus::ok);
  EXPECT_EQ(back, image);

  chip.cells[0x300] = 0x00;
  EpromImage kept{};
  kept.fill(0x22);
  const auto r = serial_read(link, kSerialType2732, kept, {});
  EXPECT_EQ(r.status, JobStatus::refused);
  EXPECT_EQ(describe(r), "the EPROM holds no known software version (byte 0x300 is 0x00)");
  EXPECT_EQ(kept[0x000], 0x22);
}

// A byte read with a line error is not trusted: the read fails at its
// address and the image stays as it was.
TEST(SerialJobs, LineErrorInTheRestOfTheReadFailsIt) {
  const EpromImage image = test::converted_image();
  sim::SimEprom chip;
  std::copy(image.begin(), image.end(), chip.cells.begin());
  sim::SerialProgrammerModel model(chip, {.line_error_at = 0x456});
  sim::SimSerialPort port(model);
  VirtualClock clock;
  SerialLink link{port, clock};
  EpromImage kept{};
  kept.fill(0x22);
  const auto r = serial_read(link, kSerialType2732, kept, {});
  EXPECT_EQ(r.status, JobStatus::timeout);
  EXPECT_EQ(r.address, 0x456);
  EXPECT_EQ(kept, [] {
    EpromImage k{};
    k.fill(0x22);
    return k;
  }());
}

TEST(SerialJobs, UncheckedFirstCellIsCheckedAfterTheBurn) {
  // The programming command for address 0 is not answered with the cell; a
  // cell 0 that kept a 0 bit must still fail the burn.
  const EpromImage image = test::converted_image();
  sim::SimEprom chip;
  sim::SerialProgrammerModel model(chip, {.blank_answers = {0xFF, 0xFF}});
  sim::SimSerialPort port(model);
  VirtualClock clock;
  SerialLink link{port, clock};
  ASSERT_NE(image[0], 0x00);
  chip.cells[0] = static_cast<std::uint8_t>(~image[0]);  // no bit of image[0] can be set
  const auto r = serial_burn(link, kSerialType2732, image, {});
  EXPECT_EQ(r.status, JobStatus::mismatch);
  EXPECT_EQ(r.address, 0);
}

// Ctrl-C during a burn stops it after the cell at work: the chip keeps what
// was programmed, the result names the address and that the EPROM is partly
// programmed; a read stopped the same way leaves the image as it was.
TEST(InterruptedJobs, StopAtTheAddressReachedAndSayWhatIsLeft) {
  const EpromImage image = test::converted_image();
  const auto interrupt_at = [](std::uint16_t at) {
    return [at](std::size_t, std::size_t, std::uint16_t a) {
      if (a == at) ::raise(SIGINT);
    };
  };
  {
    sim::SimEprom chip;
    sim::SerialProgrammerModel model(chip);
    sim::SimSerialPort port(model);
    VirtualClock clock;
    SerialLink link{port, clock};
    InterruptGuard guard;
    const JobResult r = serial_burn(link, kSerialType2732, image, interrupt_at(0x123));
    EXPECT_EQ(r.status, JobStatus::interrupted);
    EXPECT_EQ(r.address, 0x124);
    EXPECT_EQ(r.answer, SIGINT);
    EXPECT_EQ(describe(r),
              "interrupted (Ctrl-C) at address 0x124: the EPROM is partly programmed, and a blank check will refuse it");
    for (std::size_t a = 0; a <= 0x123; ++a) ASSERT_EQ(chip.cells[a], image[a]) << a;
    for (std::size_t a = 0x124; a < kEpromSize; ++a) ASSERT_EQ(chip.cells[a], 0xFF) << a;
  }
  {
    sim::SimEprom chip;
    std::copy(image.begin(), image.end(), chip.cells.begin());
    sim::SerialProgrammerModel model(chip);
    sim::SimSerialPort port(model);
    VirtualClock clock;
    SerialLink link{port, clock};
    InterruptGuard guard;
    EpromImage kept{};
    kept.fill(0x22);
    const JobResult r = serial_read(link, kSerialType2732, kept, interrupt_at(0x400));
    EXPECT_EQ(r.status, JobStatus::interrupted);
    EXPECT_EQ(describe(r), "interrupted (Ctrl-C) at address 0x401: the EPROM is unchanged");
    EXPECT_EQ(kept[0x300], 0x22);
  }
  Ps852Bench b(0, {.trace = true});
  InterruptGuard guard;
  const JobResult r = ps852_burn(b.link, image, interrupt_at(0x010));
  EXPECT_EQ(r.status, JobStatus::interrupted);
  EXPECT_EQ(r.address, 0x011);
  EXPECT_TRUE(r.eprom_changed);
  EXPECT_EQ(b.chip.cells[0x010], image[0x010]);
  EXPECT_EQ(b.chip.cells[0x011], 0xFF);
  EXPECT_EQ(b.model.latched_words().back(), 0u);  // all off
}

TEST(EpromType, Names) {
  struct Case {
    const char* text;
    std::optional<std::uint8_t> serial;
  };
  const Case cases[] = {{"2732", 4}, {"2732A", 7}, {"2732a", 7}, {" 2764 ", 20}, {"2716", {}}, {"", {}}};
  for (const auto& c : cases) {
    const auto t = parse_eprom_type(c.text);
    ASSERT_EQ(t.has_value(), c.serial.has_value()) << c.text;
    if (t) {
      EXPECT_EQ(t->serial_code, *c.serial) << c.text;
    }
  }
}

TEST(ParallelPortOpen, MissingAndNotAParallelPortAreNamed) {
  const auto message = [](const std::string& device) {
    try {
      PpdevParallelPort port(device);
    } catch (const PortError& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  EXPECT_EQ(message("/dev/parportNOSUCH"), "parallel port /dev/parportNOSUCH does not exist");
  EXPECT_EQ(message("/dev/null"), "/dev/null is not a parallel port (ppdev)");
}

}  // namespace
}  // namespace vsk
