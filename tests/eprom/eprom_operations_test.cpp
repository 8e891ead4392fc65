#include "eprom/eprom_operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "sim_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using test::Ps852Bench;

// What an operation told its caller.
struct Heard {
  std::vector<EpromStep> steps;
  std::vector<std::uint16_t> addresses;
  EpromSteps hooks() {
    return {[this](EpromStep s) { steps.push_back(s); }, [this](std::uint16_t a) { addresses.push_back(a); }};
  }
};

struct SerialBench {
  explicit SerialBench(sim::SerialFaults faults = {}) : model(chip, std::move(faults)) {}
  sim::SimEprom chip;
  sim::SerialProgrammerModel model;
  sim::SimSerialPort port{model};
  VirtualClock clock;
  SerialLink link{port, clock};
};

bool chip_holds(const sim::SimEprom& chip, const EpromImage& image) {
  return std::equal(image.begin(), image.end(), chip.cells.begin());
}

TEST(SerialProgramming, BlankCheckThenEveryAddressInOrder) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  Heard heard;
  const auto r = serial_programming(b.link, image, heard.hooks());
  ASSERT_EQ(r.status, JobStatus::ok) << describe(r);
  EXPECT_TRUE(chip_holds(b.chip, image));
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::blank_check, EpromStep::programming}));
  ASSERT_EQ(heard.addresses.size(), kEpromSize);
  for (std::size_t a = 0; a < kEpromSize; ++a) ASSERT_EQ(heard.addresses[a], a);
  // No set-up and no read-back of cell 0: the blank check and the program commands alone.
  EXPECT_EQ(b.model.commands().front(), 0x39);
  EXPECT_EQ(b.model.commands().back(), 0xB2);
}

TEST(SerialProgramming, FailuresStopWhereTheyHappen) {
  const EpromImage image = test::converted_image();
  struct Case {
    const char* name;
    sim::SerialFaults faults;
    JobStatus status;
    std::uint16_t address;
  };
  const Case cases[] = {
      {"silent mid-burn", {.silent_at = 0x123}, JobStatus::timeout, 0x123},
      {"line error", {.line_error_at = 0x123}, JobStatus::timeout, 0x123},
      {"reads back wrong", {.mismatch_at = 0x7FF}, JobStatus::mismatch, 0x7FF},
  };
  for (const auto& c : cases) {
    SerialBench b(c.faults);
    Heard heard;
    const auto r = serial_programming(b.link, image, heard.hooks());
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.address, c.address) << c.name;
    EXPECT_EQ(heard.addresses.back(), c.address) << c.name;
  }
  // Falling silent costs one time-out, not one per address left.
  SerialBench b({.silent_at = 0x123});
  (void)serial_programming(b.link, image, {});
  EXPECT_LT(b.clock.now(), pc_ticks(300) * 2);
}

TEST(SerialProgramming, NotBlankProgramsNothing) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  b.chip.cells[0x800] = 0x7F;
  Heard heard;
  EXPECT_EQ(serial_programming(b.link, image, heard.hooks()).status, JobStatus::not_blank);
  EXPECT_EQ(heard.steps, std::vector<EpromStep>{EpromStep::blank_check});
  EXPECT_TRUE(heard.addresses.empty());
  EXPECT_EQ(b.chip.cells[0], 0xFF);
}

TEST(SerialReading, FillsFrom0x300AndKeepsTheBytesBelow) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  std::copy(image.begin(), image.end(), b.chip.cells.begin());
  EpromImage working{};
  working.fill(0xA5);
  Heard heard;
  ASSERT_EQ(serial_reading(b.link, working, heard.hooks()).status, JobStatus::ok);
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::plausibility, EpromStep::reading}));
  for (std::size_t a = 0; a < 0x300; ++a) ASSERT_EQ(working[a], 0xA5) << a;
  EXPECT_TRUE(std::equal(image.begin() + 0x300, image.end(), working.begin() + 0x300));
}

TEST(SerialReading, RefusalAndTimeOutLeaveTheImageAsItWas) {
  const EpromImage image = test::converted_image();
  struct Case {
    const char* name;
    std::uint8_t version_byte;
    sim::SerialFaults faults;
    JobStatus status;
    std::uint16_t address;
    int answer;
  };
  const Case cases[] = {
      {"low six bits 3", 0x43, {}, JobStatus::refused, 0x300, 0x43},
      {"version 0", 0x00, {}, JobStatus::refused, 0x300, 0x00},
      {"silent at the plausibility read", 0x02, {.silent_at = 0}, JobStatus::refused, 0x300, kSerialTimeout},
      {"silent mid-read", 0x02, {.silent_at = 0x9A0}, JobStatus::timeout, 0x9A0, 0},
  };
  for (const auto& c : cases) {
    SerialBench b(c.faults);
    std::copy(image.begin(), image.end(), b.chip.cells.begin());
    b.chip.cells[0x300] = c.version_byte;
    EpromImage working{};
    working.fill(0x5A);
    const EpromImage before = working;
    const auto r = serial_reading(b.link, working, {});
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.address, c.address) << c.name;
    if (c.status == JobStatus::refused) {
      EXPECT_EQ(r.answer, c.answer) << c.name;
    }
    EXPECT_EQ(working, before) << c.name;
  }
}

TEST(Ps852Programming, BurnsEveryTypeAndEndsAllOff) {
  const EpromImage image = test::converted_image();
  for (int type = 0; type < 3; ++type) {
    Ps852Bench b(type, {.trace = true});
    Heard heard;
    ASSERT_EQ(ps852_programming(b.link, image, heard.hooks()).status, JobStatus::ok) << type;
    EXPECT_TRUE(chip_holds(b.chip, image)) << type;
    EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::blank_check, EpromStep::programming}));
    EXPECT_EQ(heard.addresses.size(), kEpromSize);
    EXPECT_EQ(b.model.stats().short_pulses, 0);
    EXPECT_EQ(b.model.latched_words().back(), 0u);
  }
}

TEST(Ps852Programming, NotBlankAndDeadCell) {
  const EpromImage image = test::converted_image();
  {
    Ps852Bench b(2, {.trace = true});
    b.chip.cells[0xFFF] = 0x00;
    Heard heard;
    EXPECT_EQ(ps852_programming(b.link, image, heard.hooks()).status, JobStatus::not_blank);
    EXPECT_TRUE(heard.addresses.empty());
    EXPECT_EQ(b.model.latched_words().back(), 0u);
  }
  Ps852Bench b(2, {.dead_cell = 0x456, .trace = true});
  Heard heard;
  const auto r = ps852_programming(b.link, image, heard.hooks());
  EXPECT_EQ(r.status, JobStatus::mismatch);
  EXPECT_EQ(r.address, 0x456);
  EXPECT_EQ(heard.addresses.back(), 0x456);
  EXPECT_EQ(b.model.latched_words().back(), 0u);
}

TEST(Ps852Reading, WholeImageOrNothing) {
  const EpromImage image = test::converted_image();
  Ps852Bench b(1, {.trace = true});
  std::copy(image.begin(), image.end(), b.chip.cells.begin());
  EpromImage working{};
  Heard heard;
  ASSERT_EQ(ps852_reading(b.link, working, heard.hooks()).status, JobStatus::ok);
  EXPECT_EQ(working, image);
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::plausibility, EpromStep::reading}));
  EXPECT_EQ(b.model.latched_words().back(), 0u);

  b.chip.cells[0x300] = 0x03;
  EpromImage kept{};
  kept.fill(0x11);
  const auto r = ps852_reading(b.link, kept, {});
  EXPECT_EQ(r.status, JobStatus::refused);
  EXPECT_EQ(r.answer, 0x03);
  EXPECT_EQ(kept[0x301], 0x11);
  EXPECT_EQ(b.model.latched_words().back(), 0u);
}

}  // namespace
}  // namespace vsk
