// The serial programmers' link on virtual time: commands and their time-outs,
// set-up attempts, type choice, blank check, programming and the rest's read.
#include "eprom/serial_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "eprom/sim/serial_programmer.h"

// Fault records are written with designated initialisers; the members left
// out keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using sim::SerialFaults;

// A link to the in-process model on virtual time: silence costs nothing.
struct Bench {
  explicit Bench(SerialFaults faults = {}) : model(eprom, std::move(faults)) {}

  sim::SimEprom eprom;
  sim::SerialProgrammerModel model;
  sim::SimSerialPort port{model};
  VirtualClock clock;
  SerialLink link{port, clock};

  long count(std::uint8_t code) const {
    return std::count(model.commands().begin(), model.commands().end(), code);
  }
};

EpromImage pattern_image() {
  EpromImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  return image;
}

TEST(SerialCommand, TimeOutsAreTheirTickCounts) {
  EXPECT_EQ(pc_ticks(50).count(), 2'746'272);
  EXPECT_EQ(pc_ticks(300).count(), 16'477'632);
  EXPECT_EQ(pc_ticks(600).count(), 32'955'264);
}

TEST(SerialCommand, SilenceGivesTimeOutAfterExactlyItsTimeOut) {
  Bench b(SerialFaults{.silent = true});
  const Micros start = b.clock.now();
  EXPECT_EQ(serial_command(b.link, 0xB8, {}, false, pc_ticks(50)), kSerialTimeout);
  EXPECT_EQ(b.clock.now() - start, pc_ticks(50));
}

TEST(SerialCommand, ReadFirstDropsAStaleAnswer) {
  Bench b;
  // The wake-up's answer is left unread ...
  const std::uint8_t wake = 0xB8;
  b.port.write(std::span(&wake, 1));
  b.eprom.cells[0x300] = 0x42;
  // ... and must not pass for the read's answer.
  EXPECT_EQ(serial_read_plausibility(b.link), 0x42);
}

TEST(SerialSetup, SilentProgrammerIsNotReadyAfterFiveAttempts) {
  Bench b(SerialFaults{.silent = true});
  const Micros start = b.clock.now();
  EXPECT_FALSE(serial_setup(b.link, kSerialType2732));
  EXPECT_EQ(b.count(0x36), kSerialTypeAttempts);
  EXPECT_EQ(b.count(0xB8), 2 * kSerialTypeAttempts);
  // Each attempt: three commands' time-outs and two settling waits.
  EXPECT_EQ(b.clock.now() - start, kSerialTypeAttempts * (3 * pc_ticks(50) + Micros{120'000}));
}

TEST(SerialSetup, WrongEchoTwiceThenReadyOnTheThirdAttempt) {
  Bench b(SerialFaults{.wrong_echoes = 2});
  std::vector<int> tries;
  b.link.on_attempt = [&](int attempt) { tries.push_back(attempt); };
  EXPECT_TRUE(serial_setup(b.link, kSerialType2732A));
  EXPECT_EQ(b.count(0x36), 3);
  EXPECT_EQ(b.model.type_code(), kSerialType2732A);
  EXPECT_EQ(tries, (std::vector<int>{1, 2, 3}));  // told before each try, as it starts
}

// A caller can tell the user how long a silent programmer can keep it waiting.
TEST(SerialSetup, SilentProgrammerIsToldEveryTryAndWaitsNoLongerThanTheLimit) {
  Bench b(SerialFaults{.silent = true});
  std::vector<std::pair<int, Micros>> tries;
  b.link.on_attempt = [&](int attempt) { tries.push_back({attempt, b.clock.now()}); };
  const Micros start = b.clock.now();
  EXPECT_FALSE(serial_setup(b.link, kSerialType2732));
  ASSERT_EQ(tries.size(), static_cast<std::size_t>(kSerialTypeAttempts));
  for (std::size_t i = 0; i < tries.size(); ++i) {
    EXPECT_EQ(tries[i].first, static_cast<int>(i) + 1);
    EXPECT_EQ(tries[i].second - start, static_cast<long>(i) * (3 * pc_ticks(50) + Micros{120'000}));
  }
  EXPECT_EQ(b.clock.now() - start, serial_setup_limit(b.link.timeouts));
  EXPECT_EQ(serial_setup_limit(SerialTimeouts{}), Micros{41'794'080});  // 5 x (3 x 50 ticks + 2 x 60 ms)
}

TEST(SerialSetup, EchoOnTheLastAttemptCountsAndOneMoreDoesNot) {
  {
    Bench b(SerialFaults{.wrong_echoes = kSerialTypeAttempts - 1});
    EXPECT_TRUE(serial_setup(b.link, kSerialType2764));
  }
  Bench b(SerialFaults{.wrong_echoes = kSerialTypeAttempts});
  EXPECT_FALSE(serial_setup(b.link, kSerialType2764));
  EXPECT_EQ(b.count(0x36), kSerialTypeAttempts);
}

TEST(SerialSelectType, WakesTwiceThenRetriesOnlyTheTypeCommand) {
  Bench b(SerialFaults{.wrong_echoes = 3});
  EXPECT_TRUE(serial_select_type(b.link, kSerialType2764));
  EXPECT_EQ(b.count(0xB8), 2);
  EXPECT_EQ(b.count(0x36), 4);
  Bench silent(SerialFaults{.silent = true});
  EXPECT_FALSE(serial_select_type(silent.link, kSerialType2764));
  EXPECT_EQ(silent.count(0x36), kSerialTypeAttempts);
}

TEST(SerialBlankCheck, OnlyTheSecondAnswerCounts) {
  struct Case {
    std::vector<std::uint8_t> answers;
    bool blank;
  };
  const Case cases[] = {
      {{0x00, 0xFF}, true},
      {{0xFF, 0x00}, false},
      {{0xFF, 0xFE}, false},
  };
  for (const auto& c : cases) {
    Bench b(SerialFaults{.blank_answers = c.answers});
    EXPECT_EQ(serial_blank_check(b.link), c.blank);
    EXPECT_EQ(b.count(0x39), 2);
  }
  Bench silent(SerialFaults{.silent = true});
  EXPECT_FALSE(serial_blank_check(silent.link));
}

TEST(SerialBlankCheck, ProgrammedCellMakesTheChipNotBlank) {
  Bench b;
  EXPECT_TRUE(serial_blank_check(b.link));
  b.eprom.program(0xFFF, 0x7F);
  EXPECT_FALSE(serial_blank_check(b.link));
}

TEST(SerialProgram, WholeImageThenReadBackByteForByte) {
  Bench b;
  const EpromImage image = pattern_image();
  std::vector<std::uint16_t> reported;
  const auto r = serial_program(b.link, image, [&](std::uint16_t a) { reported.push_back(a); });
  EXPECT_EQ(r.status, SerialProgramStatus::finished);
  ASSERT_EQ(reported.size(), kEpromSize);
  for (std::size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], i);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), b.eprom.cells.begin()));

  EpromImage back{};
  back.fill(0xEE);
  // Sets the programmer's counter to 0x300, as the menu's read does.
  EXPECT_EQ(serial_read_plausibility(b.link), image[0x300]);
  const auto rest = serial_read_rest(b.link, back, {});
  EXPECT_FALSE(rest.timeout_at);
  // The menu's read leaves 0x000..0x300 alone.
  EXPECT_EQ(back[0x2FF], 0xEE);
  EXPECT_EQ(back[0x300], 0xEE);
  EXPECT_TRUE(std::equal(image.begin() + 0x301, image.end(), back.begin() + 0x301));
  const auto all = serial_read_range(b.link, back, 0x000, 0xFFF, {});
  EXPECT_FALSE(all.timeout_at);
  EXPECT_EQ(back, image);
}

TEST(SerialProgram, FaultAtAddressStopsThere) {
  struct Case {
    SerialFaults faults;
    SerialProgramStatus status;
  };
  const Case cases[] = {
      {SerialFaults{.line_error_at = 0x123}, SerialProgramStatus::timeout},
      {SerialFaults{.mismatch_at = 0x123}, SerialProgramStatus::mismatch},
      {SerialFaults{.silent_at = 0x123}, SerialProgramStatus::timeout},
  };
  for (const auto& c : cases) {
    Bench b(c.faults);
    std::uint16_t last = 0;
    const auto r = serial_program(b.link, pattern_image(), [&](std::uint16_t a) { last = a; });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.address, 0x123);
    EXPECT_EQ(last, 0x123);
    EXPECT_EQ(b.count(0xB2), 0x123);
  }
}

TEST(SerialProgram, ZeroBitCannotBeProgrammedBackToOne) {
  Bench b;
  b.eprom.program(0x200, 0x00);
  const auto r = serial_program(b.link, pattern_image(), {});
  EXPECT_EQ(r.status, SerialProgramStatus::mismatch);
  EXPECT_EQ(r.address, 0x200);
}

TEST(SerialProgram, SilentAtRandomAddressWaitsOneTimeOutOnly) {
  for (const std::uint16_t at : {std::uint16_t{1}, std::uint16_t{0x7A5}, std::uint16_t{0xFFF}}) {
    Bench b(SerialFaults{.silent_at = at});
    const Micros start = b.clock.now();
    const auto r = serial_program(b.link, pattern_image(), {});
    EXPECT_EQ(r.status, SerialProgramStatus::timeout);
    EXPECT_EQ(r.address, at);
    EXPECT_EQ(b.port.longest_wait(), pc_ticks(300));
    EXPECT_EQ(b.clock.now() - start, pc_ticks(300));
  }
}

TEST(SerialPlausibility, LowSixBitsMustBeOneOrTwo) {
  struct Case {
    std::optional<std::uint8_t> cell;  // nothing: the programmer is silent
    bool accepted;
  };
  const Case cases[] = {{0x42, true}, {0x01, true}, {0x02, true}, {0x03, false},
                        {0x00, false}, {0x41, true}, {0x7F, false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    Bench b(SerialFaults{.silent = !c.cell});
    if (c.cell) b.eprom.cells[0x300] = *c.cell;
    const int answer = serial_read_plausibility(b.link);
    if (!c.cell) {
      EXPECT_EQ(answer, kSerialTimeout);
    }
    EXPECT_EQ(plausible_version_answer(answer), c.accepted) << int(c.cell.value_or(0));
  }
  // A version byte that arrived with a line error is not trusted.
  Bench b(SerialFaults{.line_error_at = 0x300});
  b.eprom.cells[0x300] = 0x01;
  EXPECT_FALSE(plausible_version_answer(serial_read_plausibility(b.link)));
}

TEST(SerialReadRest, SilenceStoresZeroAndStopsAtTheFirstTimeOut) {
  Bench b(SerialFaults{.silent_at = 0x800});
  EpromImage image{};
  image.fill(0xEE);
  serial_read_plausibility(b.link);
  const auto r = serial_read_rest(b.link, image, {});
  ASSERT_TRUE(r.timeout_at);
  EXPECT_EQ(*r.timeout_at, 0x800);
  EXPECT_EQ(image[0x7FF], 0xFF);
  EXPECT_EQ(image[0x800], 0x00);
  EXPECT_EQ(image[0xFFF], 0x00);
  EXPECT_EQ(b.port.longest_wait(), pc_ticks(300));
  EXPECT_EQ(b.count(0xB4), 0x800 - 0x301 + 1);
}

// A byte of the rest that comes with a line error is noted (the first such
// address), while the read goes on to the end.
TEST(SerialReadRest, LineErrorIsNotedAndTheReadGoesOn) {
  Bench b(SerialFaults{.line_error_at = 0x456});
  const EpromImage chip = pattern_image();
  std::copy(chip.begin(), chip.end(), b.eprom.cells.begin());
  EpromImage image{};
  serial_read_plausibility(b.link);
  const auto r = serial_read_rest(b.link, image, {});
  EXPECT_FALSE(r.timeout_at);
  ASSERT_TRUE(r.line_error_at);
  EXPECT_EQ(*r.line_error_at, 0x456);
  EXPECT_EQ(image[0xFFF], chip[0xFFF]);
  EXPECT_EQ(b.count(0xB4), 0xFFF - 0x301 + 1);
}

}  // namespace
}  // namespace vsk
