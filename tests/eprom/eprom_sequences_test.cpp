// The burn, read, verify, blank check and erase sequences over both
// programmers, on their in-process twins and virtual time: results, what the
// caller is told, what the chip and the image hold afterwards.
#include "eprom/eprom_sequences.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "eprom/programmer_kinds.h"
#include "model/internal_error.h"
#include "platform/interrupt.h"
#include "platform/parallel_port.h"
#include "platform/port_error.h"
#include "sim_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using test::held;
using test::Ps852Bench;
using test::SerialBench;

// What a sequence told its caller, on the bench's clock.
struct Heard {
  // The callbacks hold the address of this object, so a Heard has to stay where it was built: a
  // copy's callbacks would go on filling the lists of the one it was copied from.
  explicit Heard(Clock& clock) : work(clock) {
    work.begin = [this](EpromStep s) { steps.push_back(s); };
    // The count of cells done is dropped. Address and total are stored together, so the same index
    // in both lists belongs to one call.
    work.progress = [this](std::size_t, std::size_t total, std::uint16_t a) {
      addresses.push_back(a);
      totals.push_back(total);
    };
    // Keeps a copy of the record, so a test can count how often an operation ended and compare it
    // with the record it returned.
    work.ended = [this](const OperationRecord& r) { ended.push_back(r); };
  }
  Work work;
  std::vector<EpromStep> steps;
  std::vector<std::uint16_t> addresses;
  std::vector<std::size_t> totals;
  std::vector<OperationRecord> ended;
};

// Mostly used to fill an image before a read with a value to look for afterwards: bytes that still
// hold it were not written.
EpromImage filled(std::uint8_t value) {
  EpromImage image{};
  image.fill(value);
  return image;
}

// Writes straight into the cells without any programmer command, so the command log of the model
// does not grow.
void put_image(sim::SimEprom& chip, const EpromImage& image) { std::copy(image.begin(), image.end(), chip.cells.begin()); }

// Byte 0x300 is still judged but the sum over the image is not, so a refused read under these
// checks comes from the version byte or from the transfer.
constexpr ReadChecks kVersionOnly{true, false};
// With both checks off, even a garbled image is taken with status ok, as the checksum test below
// shows.
constexpr ReadChecks kAsItIs{false, false};

TEST(SerialBurn, SetUpBlankCheckThenEveryAddressInOrder) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  Heard heard(b.clock);
  const OperationRecord r = burn_eprom(held(b.programmer, kEpromTypes[1]), image, heard.work);
  ASSERT_EQ(r.status, OperationStatus::ok) << r.reason;
  EXPECT_TRUE(test::chip_holds(b.chip, image));
  EXPECT_EQ(b.model.type_code(), kSerialType2732A);
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::set_up, EpromStep::blank_check, EpromStep::programming}));
  ASSERT_EQ(heard.addresses.size(), kEpromSize);
  // One progress call for each cell, rising from 0 without gaps or repeats, so the last call names
  // 0xFFF, the address the record also ends with.
  for (std::size_t a = 0; a < kEpromSize; ++a) ASSERT_EQ(heard.addresses[a], a);
  EXPECT_EQ(r.address, 0xFFF);
  EXPECT_TRUE(r.reason.empty());
  // A programmer already set up is not set up again; cell 0, whose
  // programming command answers nothing about it, is read back last.
  SerialBench again;
  ASSERT_TRUE(again.programmer.set_up(kEpromTypes[0], {}));
  // The set-up has already added to the log. Its length now is the index of the first command that
  // belongs to the burn itself.
  const std::size_t before = again.model.commands().size();
  Heard second(again.clock);
  ASSERT_TRUE(burn_eprom(held(again.programmer), image, second.work).ok());
  EXPECT_EQ(second.steps, (std::vector<EpromStep>{EpromStep::blank_check, EpromStep::programming}));
  // The burn opens with 0x39, the blank check, and closes with 0x33, the read at an address, which
  // is the read-back of cell 0.
  EXPECT_EQ(again.model.commands().at(before), 0x39);
  EXPECT_EQ(again.model.commands().back(), 0x33);
}

TEST(SerialBurn, FailuresStopWhereTheyHappen) {
  const EpromImage image = test::converted_image();
  struct Case {
    const char* name;
    sim::SerialFaults faults;
    OperationStatus status;
    std::uint16_t address;
    const char* reason;
  };
  // The same line error that a read reports as line_error ends a burn as a time-out. The mismatch
  // at cell 0 comes out through the read-back at the end, since its programming command says
  // nothing about it. The address in the last row is only a filler and is not compared.
  const Case cases[] = {
      {"silent mid-burn", {.silent_at = 0x123}, OperationStatus::timeout, 0x123, "time-out at address 0x123"},
      {"line error", {.line_error_at = 0x123}, OperationStatus::timeout, 0x123, "time-out at address 0x123"},
      {"reads back wrong", {.mismatch_at = 0x7FF}, OperationStatus::mismatch, 0x7FF,
       "the EPROM reads back wrong at address 0x7FF"},
      {"cell 0 reads back wrong", {.mismatch_at = 0}, OperationStatus::mismatch, 0,
       "the EPROM reads back wrong at address 0x000"},
      {"silent from the start", {.silent = true}, OperationStatus::not_ready, 0,
       "the programmer does not answer (switched on and connected?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SerialBench b(c.faults);
    Heard heard(b.clock);
    const OperationRecord r = burn_eprom(held(b.programmer), image, heard.work);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    // A programmer that never answered has touched no cell, so there is neither an address nor a
    // changed chip to check in that case.
    if (c.status != OperationStatus::not_ready) {
      EXPECT_EQ(r.address, c.address);
      EXPECT_TRUE(r.eprom_changed);
    }
  }
  // Falling silent costs the set-up and one time-out, not one per address left.
  SerialBench b({.silent_at = 0x123});
  // Set up before the clock is read, so that the time measured below is that of the burn alone.
  ASSERT_TRUE(b.programmer.set_up(kEpromTypes[0], {}));
  const Micros start = b.clock.now();
  (void)burn_eprom(held(b.programmer), image, Work(b.clock));
  // At 0x123 there are still 4096 - 291 = 3805 cells to go. A wait for each of them would go far
  // beyond this bound of two times 300 ticks.
  EXPECT_LT(b.clock.now() - start, pc_ticks(300) * 2);
}

// A chip with a programmed cell: nothing is programmed; the burn names the
// first programmed cell when asked to, and the menus' burn reads nothing.
TEST(SerialBurn, NotBlankProgramsNothingAndNamesTheFirstProgrammedCell) {
  const EpromImage image = test::converted_image();
  // The two ends of the chip, its middle, and both sides of the border between 0x0FF and 0x100,
  // where a search in blocks of 256 could slip by one.
  for (std::uint16_t cell : {0x000, 0x0FF, 0x100, 0x800, 0xFFF}) {
    SCOPED_TRACE(cell);
    SerialBench b;
    // 0x7F has a single bit cleared. One programmed bit is enough to make the chip not blank.
    b.chip.cells[cell] = 0x7F;
    // A second programmed cell at the very end: the burn must name the lower one. When the loop is
    // at 0xFFF itself, this simply overwrites the 0x7F.
    b.chip.cells[0xFFF] = 0x00;
    Heard heard(b.clock);
    const OperationRecord r = burn_eprom(held(b.programmer), image, heard.work);
    EXPECT_EQ(r.status, OperationStatus::not_blank);
    EXPECT_EQ(r.address, cell);
    EXPECT_FALSE(r.eprom_changed);
    EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::set_up, EpromStep::blank_check}));
    EXPECT_TRUE(heard.addresses.empty());
    // Cell 0 is the first one a burn would program, so its old value shows that programming never
    // began. It is 0x7F only in the round that put that value there.
    EXPECT_EQ(b.chip.cells[0], cell == 0 ? 0x7F : 0xFF);
    char reason[80];
    std::snprintf(reason, sizeof reason, "EPROM is not blank: the first programmed cell is at address 0x%03X", cell);
    EXPECT_EQ(r.reason, reason);
  }
  SerialBench b;
  b.chip.cells[0x800] = 0x7F;
  ASSERT_TRUE(b.programmer.set_up(kEpromTypes[0], {}));
  // Without the detail the burn stops at the answer to the blank check: no address is given, and
  // 0x39 remains the last command sent because no cell is read to look for one.
  const OperationRecord r = burn_eprom(held(b.programmer), image, Work(b.clock), NotBlankDetail::none);
  EXPECT_EQ(r.status, OperationStatus::not_blank);
  EXPECT_FALSE(r.address.has_value());
  EXPECT_EQ(b.model.commands().back(), 0x39);
}

TEST(SerialRead, WholeReadFillsEveryCell) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  put_image(b.chip, image);
  EpromImage back = filled(0x5A);
  Heard heard(b.clock);
  const OperationRecord r = read_eprom(held(b.programmer), back, ReadScope::whole, {}, heard.work);
  ASSERT_EQ(r.status, OperationStatus::ok) << r.reason;
  EXPECT_EQ(back, image);
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::set_up, EpromStep::plausibility, EpromStep::reading}));
  // The version byte first, then every cell.
  EXPECT_EQ(heard.addresses.front(), 0x300);
  // Byte 0x300 is read twice, once to judge the version and once in its turn, which makes 4097
  // progress calls. The total handed to the callback counts that extra byte too.
  EXPECT_EQ(heard.addresses.size(), 1 + kEpromSize);
  EXPECT_EQ(heard.totals.back(), 1 + kEpromSize);
}

TEST(SerialRead, FromTheIdentificationKeepsTheBytesBelow) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  put_image(b.chip, image);
  ASSERT_TRUE(b.programmer.set_up(kEpromTypes[0], {}));
  const std::size_t before = b.model.commands().size();
  // The fill value stands for the parameters already in the working image below 0x300, which this
  // kind of read must not touch.
  EpromImage working = filled(0xA5);
  Heard heard(b.clock);
  ASSERT_TRUE(read_eprom(held(b.programmer), working, ReadScope::from_identification, kVersionOnly, heard.work).ok());
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::plausibility, EpromStep::reading}));
  for (std::size_t a = 0; a < 0x300; ++a) ASSERT_EQ(working[a], 0xA5) << a;
  EXPECT_TRUE(std::equal(image.begin() + 0x300, image.end(), working.begin() + 0x300));
  // Read at 0x300, then read next alone up to 0xFFF.
  const std::vector<std::uint8_t> sent(b.model.commands().begin() + static_cast<std::ptrdiff_t>(before),
                                       b.model.commands().end());
  // 0x300 to 0xFFF is 0xD00 = 3328 cells: one read at an address and 0xCFF = 3327 times read next.
  // The version byte is therefore not fetched again but also serves as the first byte of the
  // result.
  ASSERT_EQ(sent.size(), 1 + 0xCFFu);
  EXPECT_EQ(sent.front(), 0x33);
  EXPECT_TRUE(std::all_of(sent.begin() + 1, sent.end(), [](std::uint8_t c) { return c == 0xB4; }));
}

// A read that does not go through leaves the image as it was: a refused
// version, silence, a line error (a byte that came with one is not trusted).
TEST(SerialRead, FailuresLeaveTheImageAsItWas) {
  const EpromImage image = test::converted_image();
  struct Case {
    const char* name;
    std::uint8_t version_byte;
    sim::SerialFaults faults;
    ReadScope scope;
    OperationStatus status;
    std::uint16_t address;
    const char* reason;
  };
  // Silence has two outcomes. At the version byte it counts as refused at 0x300, because there was
  // nothing to judge; once the version has passed, it is a time-out at the cell reached. The byte
  // 0x43 has the low six bits 000011, which is 3, and is refused in spite of its higher bits.
  const Case cases[] = {
      {"low six bits 3", 0x43, {}, ReadScope::whole, OperationStatus::refused, 0x300,
       "the EPROM holds no known software version (byte 0x300 is 0x43)"},
      {"version 0", 0x00, {}, ReadScope::from_identification, OperationStatus::refused, 0x300,
       "the EPROM holds no known software version (byte 0x300 is 0x00)"},
      {"silent at the version byte", 0x02, {.silent_at = 0}, ReadScope::whole, OperationStatus::refused, 0x300,
       "no clean answer to the read of address 0x300"},
      {"silent mid-read", 0x02, {.silent_at = 0x9A0}, ReadScope::from_identification, OperationStatus::timeout,
       0x9A0, "time-out at address 0x9A0"},
      {"line error mid-read", 0x02, {.line_error_at = 0x456}, ReadScope::whole, OperationStatus::line_error, 0x456,
       "a line error at address 0x456"},
      {"line error in the rest", 0x02, {.line_error_at = 0x5A5}, ReadScope::from_identification,
       OperationStatus::line_error, 0x5A5, "a line error at address 0x5A5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SerialBench b(c.faults);
    put_image(b.chip, image);
    // Must come after put_image, which would otherwise overwrite it with the version byte of the
    // converted image.
    b.chip.cells[0x300] = c.version_byte;
    ASSERT_TRUE(b.programmer.set_up(kEpromTypes[0], {}));
    EpromImage working = filled(0x5A);
    const EpromImage before = working;
    const OperationRecord r = read_eprom(held(b.programmer), working, c.scope, kVersionOnly, Work(b.clock));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.address, c.address);
    EXPECT_EQ(r.reason, c.reason);
    // Holds for the failures in the middle as well: by 0x9A0 more than 1600 bytes had arrived, and
    // none of them may show in the caller's image.
    EXPECT_EQ(working, before);
  }
}

// After a whole read the stored checksum and its complement must be those
// the bytes give; swapped complement bytes or garbled cells are refused with
// both values, and without the checks the image is taken as it is.
TEST(SerialRead, WholeImageMustHoldItsChecksum) {
  const EpromImage good = test::converted_image();
  EpromImage swapped = good;
  std::swap(swapped[821], swapped[822]);
  // If the two bytes happened to be equal, the swap would change nothing and the case below would
  // expect a bad checksum from a good image.
  ASSERT_NE(swapped[821], swapped[822]);
  const ImageChecksum c = image_checksum(good);
  struct Case {
    const char* name;
    EpromImage chip;
    sim::SerialFaults faults;
    OperationStatus status;
  };
  const Case cases[] = {
      {"good", good, {}, OperationStatus::ok},
      {"complement bytes swapped", swapped, {}, OperationStatus::bad_checksum},
      {"garbage from address 100", good, {.garbage_at = 100}, OperationStatus::bad_checksum},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The default ReadChecks has the checksum on. Each chip is read with it and again without it,
    // so the same bytes are seen both refused and taken.
    for (const ReadChecks checks : {ReadChecks{}, kAsItIs}) {
      SerialBench b(k.faults);
      put_image(b.chip, k.chip);
      EpromImage back = filled(0x11);
      const OperationRecord r = read_eprom(held(b.programmer), back, ReadScope::whole, checks, Work(b.clock));
      // Only the status matters here: without the check the garbled and the swapped image also
      // count as a successful read.
      if (!checks.checksum) {
        EXPECT_EQ(r.status, OperationStatus::ok) << r.reason;
        continue;
      }
      EXPECT_EQ(r.status, k.status) << r.reason;
      if (k.status == OperationStatus::ok) {
        EXPECT_EQ(back, good);
        continue;
      }
      EXPECT_EQ(back, filled(0x11));
      EXPECT_FALSE(r.checksum.holds());
      // Selects the case with the swapped bytes by its chip content. In the garbage case the chip
      // itself is good and only the answers are spoilt, so its sums are not known beforehand.
      if (k.chip == swapped) {
        // The sum of the bytes does not change when two of them swap places.
        EXPECT_EQ(r.checksum.stored, c.stored);
        EXPECT_EQ(r.checksum.computed, c.computed);
      }
      char values[96];
      // Built from the record's own numbers, so this checks that the reason passes on all three
      // values, not that the values are right.
      std::snprintf(values, sizeof values, "stored 0x%04X (complement 0x%04X), computed from its 4096 bytes 0x%04X",
                    r.checksum.stored, r.checksum.complement, r.checksum.computed);
      EXPECT_NE(r.reason.find(values), std::string::npos) << r.reason;
    }
  }
}

TEST(Ps852Burn, BurnsAndReadsBackEveryTypeAndEndsAllOff) {
  const EpromImage image = test::converted_image();
  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE(type);
    Ps852Bench b(type, {.trace = true});
    Heard heard(b.clock);
    const OperationRecord r = burn_eprom(held(b.programmer, b.type), image, heard.work);
    ASSERT_EQ(r.status, OperationStatus::ok) << r.reason;
    EXPECT_TRUE(test::chip_holds(b.chip, image));
    // Unlike the serial programmer, this one reports no set-up step, even on its first operation.
    EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::blank_check, EpromStep::programming}));
    EXPECT_EQ(heard.addresses.size(), kEpromSize);
    EXPECT_EQ(b.model.stats().short_pulses, 0);
    // Exactly one pulse for each of the 4096 cells: no cell is skipped, even where the image holds
    // 0xFF, and none is pulsed twice.
    EXPECT_EQ(b.model.stats().pulses, static_cast<long>(kEpromSize));
    // Pulses alone take 4096 times the pulse time on the virtual clock.
    EXPECT_GE(b.clock.now(), kPs852Types[static_cast<std::size_t>(type)].pulse * 4096);
    EXPECT_GE(r.duration, kPs852Types[static_cast<std::size_t>(type)].pulse * 4096);
    EXPECT_EQ(b.model.latched_words().back(), 0u);  // all off
    EpromImage back{};
    // The default checks are on, so this read also proves that the burned chip carries a valid
    // checksum.
    ASSERT_EQ(read_eprom(held(b.programmer, b.type), back, ReadScope::whole, {}, Work(b.clock)).status,
              OperationStatus::ok);
    EXPECT_EQ(back, image);
    EXPECT_EQ(b.model.latched_words().back(), 0u);
    // The chip still holds the image of the burn above, so a second burn has to stop at the blank
    // check.
    EXPECT_EQ(burn_eprom(held(b.programmer, b.type), image, Work(b.clock)).status, OperationStatus::not_blank);
  }
}

TEST(Ps852Burn, FailuresEndAllOff) {
  const EpromImage image = test::converted_image();
  {
    // A dead link is noticed before any cell is touched and is reported as not_ready, the status a
    // silent serial programmer also gives.
    Ps852Bench b(0, {.dead = sim::DeadLink::stuck_low});
    EXPECT_EQ(burn_eprom(held(b.programmer), image, Work(b.clock)).status, OperationStatus::not_ready);
  }
  {
    Ps852Bench b(2, {.trace = true});
    b.chip.cells[0x234] = 0x00;
    const OperationRecord r = burn_eprom(held(b.programmer, b.type), image, Work(b.clock));
    EXPECT_EQ(r.status, OperationStatus::not_blank);
    EXPECT_EQ(r.address, 0x234);
    EXPECT_EQ(b.model.latched_words().back(), 0u);
  }
  // A cell that cannot be programmed is found as soon as it has been worked on, not in a pass at
  // the end.
  Ps852Bench b(2, {.dead_cell = 0x456, .trace = true});
  Heard heard(b.clock);
  const OperationRecord r = burn_eprom(held(b.programmer, b.type), image, heard.work);
  EXPECT_EQ(r.status, OperationStatus::mismatch);
  EXPECT_EQ(r.address, 0x456);
  // Progress is reported for the failing cell too and for none after it.
  EXPECT_EQ(heard.addresses.back(), 0x456);
  EXPECT_EQ(b.model.latched_words().back(), 0u);
}

TEST(Ps852Read, WholeImageOrNothing) {
  const EpromImage image = test::converted_image();
  Ps852Bench b(1, {.trace = true});
  put_image(b.chip, image);
  EpromImage working{};
  Heard heard(b.clock);
  // The checksum is left out, so success here rests on the version byte and the transfer; the
  // comparison with the image does the rest.
  ASSERT_TRUE(read_eprom(held(b.programmer, b.type), working, ReadScope::whole, kVersionOnly, heard.work).ok());
  EXPECT_EQ(working, image);
  EXPECT_EQ(heard.steps, (std::vector<EpromStep>{EpromStep::plausibility, EpromStep::reading}));
  EXPECT_EQ(b.model.latched_words().back(), 0u);

  b.chip.cells[0x300] = 0x03;
  EpromImage kept = filled(0x11);
  const OperationRecord r = read_eprom(held(b.programmer, b.type), kept, ReadScope::whole, kVersionOnly, Work(b.clock));
  EXPECT_EQ(r.status, OperationStatus::refused);
  // For a refused version the record's answer is the byte read from 0x300, so a caller can show it
  // without reading again.
  EXPECT_EQ(r.answer, 0x03);
  EXPECT_EQ(kept, filled(0x11));
  EXPECT_EQ(b.model.latched_words().back(), 0u);
}

TEST(Verify, CountsTheDifferencesAndNamesTheFirst) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  put_image(b.chip, image);
  EpromImage chip{};
  // The third argument receives what was read from the chip, and the flag after it turns on the
  // checksum test.
  EXPECT_EQ(verify_eprom(held(b.programmer), image, chip, true, Work(b.clock)).status, OperationStatus::ok);
  EXPECT_EQ(chip, image);
  // A chip of another software version is compared all the same.
  EpromImage expected = image;
  expected[0x123] ^= 0x10;
  expected[0xFF0] ^= 0x01;
  // Chip and expected image get the same unknown version 0x03, so 0x300 is no difference. Only
  // 0x123 and 0xFF0 differ, which gives the count of 2.
  b.chip.cells[0x300] = 0x03;
  expected[0x300] = 0x03;
  const OperationRecord r = verify_eprom(held(b.programmer), expected, chip, true, Work(b.clock));
  // The chip's checksum does not hold either, as asserted below, yet differing cells take
  // precedence over bad_checksum in the status.
  EXPECT_EQ(r.status, OperationStatus::different);
  EXPECT_EQ(r.cells, 2u);
  EXPECT_EQ(r.address, 0x123);
  EXPECT_EQ(r.reason, "the EPROM differs at 2 addresses, first at 0x123");
  EXPECT_FALSE(r.checksum.holds());
  // The same bytes as expected, but they fail their checksum: refused, unless
  // compared as they are.
  put_image(b.chip, expected);
  EXPECT_EQ(verify_eprom(held(b.programmer), expected, chip, true, Work(b.clock)).status, OperationStatus::bad_checksum);
  EXPECT_EQ(verify_eprom(held(b.programmer), expected, chip, false, Work(b.clock)).status, OperationStatus::ok);
}

TEST(BlankCheck, NamesTheFirstProgrammedCellAndCountsThem) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> programmed;
    std::optional<std::uint16_t> first;
    const char* reason;
  };
  const Case cases[] = {
      {"blank", {}, {}, ""},
      {"one cell", {0x7FF}, 0x7FF, "EPROM is not blank: 1 cell is programmed, the first at address 0x7FF"},
      {"across runs", {0x0FF, 0x100, 0xFFF}, 0x0FF,
       "EPROM is not blank: 3 cells are programmed, the first at address 0x0FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SerialBench s;
    Ps852Bench p(0);
    // Both benches get the same programmed cells, so a single row of expected values serves both
    // programmers and their answers must agree word for word.
    for (auto a : c.programmed) s.chip.cells[a] = p.chip.cells[a] = 0x00;
    // The casts give both entries the common base type; a braced list of two different pointer
    // types would not compile here.
    for (Programmer* programmer : {static_cast<Programmer*>(&s.programmer), static_cast<Programmer*>(&p.programmer)}) {
      VirtualClock clock;
      const OperationRecord r = blank_check_eprom(held(*programmer), Work(clock));
      EXPECT_EQ(r.operation, EpromOperation::blank_check);
      EXPECT_EQ(r.status, c.first ? OperationStatus::not_blank : OperationStatus::ok);
      EXPECT_EQ(r.address, c.first);
      // The blank check goes on after the first programmed cell to count them all, while a refused
      // burn names only the first.
      EXPECT_EQ(r.cells, c.programmed.size());
      EXPECT_EQ(r.reason, c.reason);
    }
  }
}

// Ctrl-C during a burn stops it after the cell at work: the chip keeps what
// was programmed, the result names the address and that the EPROM is partly
// programmed; a read stopped the same way leaves the image as it was.
TEST(Interrupted, StopAtTheAddressReachedAndSayWhatIsLeft) {
  const EpromImage image = test::converted_image();
  const auto interrupting = [](Clock& clock, std::uint16_t at) {
    Work w(clock);
    w.progress = [at](std::size_t, std::size_t, std::uint16_t a) {
      // The progress call comes after the cell has been dealt with, and raise returns only once
      // the handler has run. The interrupt is thus already pending when the sequence asks for it
      // before the next cell.
      if (a == at) ::raise(SIGINT);
    };
    w.interruption = [] { return pending_interrupt(); };
    return w;
  };
  {
    SerialBench b;
    // Has to exist before the signal is raised: the default action of SIGINT would end the whole
    // test program.
    InterruptGuard guard;
    const OperationRecord r = burn_eprom(held(b.programmer), image, interrupting(b.clock, 0x123));
    EXPECT_EQ(r.status, OperationStatus::interrupted);
    // Raised at 0x123, reported at 0x124: the address is the first cell not programmed, so the
    // cells below it hold the image and those from it on are still 0xFF.
    EXPECT_EQ(r.address, 0x124);
    // An interrupted record carries the signal number as its answer.
    EXPECT_EQ(r.answer, SIGINT);
    EXPECT_EQ(r.reason,
              "interrupted (Ctrl-C) at address 0x124: the EPROM is partly programmed, and a blank check will refuse it");
    for (std::size_t a = 0; a <= 0x123; ++a) ASSERT_EQ(b.chip.cells[a], image[a]) << a;
    for (std::size_t a = 0x124; a < kEpromSize; ++a) ASSERT_EQ(b.chip.cells[a], 0xFF) << a;
  }
  {
    SerialBench b;
    put_image(b.chip, image);
    // A guard of its own for each part: an interrupt still pending from the burn above would stop
    // this read long before 0x401.
    InterruptGuard guard;
    EpromImage kept = filled(0x22);
    const OperationRecord r = read_eprom(held(b.programmer), kept, ReadScope::whole, {}, interrupting(b.clock, 0x400));
    EXPECT_EQ(r.status, OperationStatus::interrupted);
    EXPECT_EQ(r.reason, "interrupted (Ctrl-C) at address 0x401: the EPROM is unchanged");
    EXPECT_EQ(kept, filled(0x22));
  }
  // The parallel programmer must stop by the same rule, one cell after the signal, and must also
  // leave its lines switched off on this early way out.
  Ps852Bench b(0, {.trace = true});
  InterruptGuard guard;
  const OperationRecord r = burn_eprom(held(b.programmer), image, interrupting(b.clock, 0x010));
  EXPECT_EQ(r.status, OperationStatus::interrupted);
  EXPECT_EQ(r.address, 0x011);
  EXPECT_TRUE(r.eprom_changed);
  EXPECT_EQ(b.chip.cells[0x010], image[0x010]);
  EXPECT_EQ(b.chip.cells[0x011], 0xFF);
  EXPECT_EQ(b.model.latched_words().back(), 0u);  // all off
}

// A programmer that an operation opens itself: every way it can fail to be
// reached or let go is in the record, and a fault of the program is none of
// them.
TEST(OperationRecord, DeviceFailuresAreNamedAndProgramFaultsPassThrough) {
  const EpromImage image = test::converted_image();
  // Takes a built-in kind as the base and replaces just its name and the way it opens, so the
  // other properties of the row stay valid.
  const auto kind_opening = [](std::function<void()> trouble) {
    ProgrammerKind k = builtin_programmer_kinds().rows().front();
    k.name = "trouble";
    k.open = [trouble](const std::string&, Clock&, const WarningSink&) -> std::unique_ptr<Programmer> {
      trouble();
      // Not reached in these cases, as every trouble passed in throws; the lambda still needs a
      // value to return.
      return nullptr;
    };
    return k;
  };
  struct Case {
    const char* name;
    std::function<void()> trouble;
    OperationStatus status;
    const char* reason;
  };
  const Case cases[] = {
      {"port", [] { throw PortError("serial device /dev/ttyUSB0 does not exist"); }, OperationStatus::unreachable,
       "serial device /dev/ttyUSB0 does not exist"},
      {"chip file", [] { throw DeviceError("cannot read the simulated EPROM chip.bin: it is a named pipe"); },
       OperationStatus::device_failed, "cannot read the simulated EPROM chip.bin: it is a named pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgrammerKind kind = kind_opening(c.trouble);
    VirtualClock clock;
    Heard heard(clock);
    // The port is opened inside the operation, not when ProgrammerAt is built. That is why the
    // exception can end up in the record, which already has the names of programmer, port and
    // type.
    const OperationRecord r = burn_eprom(ProgrammerAt(kind, "/dev/ttyUSB0", kEpromTypes[1], {}), image, heard.work);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.programmer, "trouble");
    EXPECT_EQ(r.port, "/dev/ttyUSB0");
    EXPECT_EQ(r.eprom_type, "2732A");
    // The ended callback also runs, exactly once, when the programmer could not even be opened.
    ASSERT_EQ(heard.ended.size(), 1u);
    EXPECT_EQ(heard.ended[0].status, c.status);
  }
  const ProgrammerKind faulty = kind_opening([] { throw InternalError("No table for band 9 available", "switch_to_band"); });
  VirtualClock clock;
  // An InternalError is a fault of the program, so it must reach the caller as an exception
  // instead of looking like trouble with the device.
  EXPECT_THROW((void)burn_eprom(ProgrammerAt(faulty, "sim", kEpromTypes[0], {}), image, Work(clock)), InternalError);
}

TEST(OperationRecord, EachOperationEndsOnceWithItsNamesAndDuration) {
  const EpromImage image = test::converted_image();
  SerialBench b;
  Heard heard(b.clock);
  const ProgrammerAt at(b.programmer, "serial", "/dev/ttyS0", kEpromTypes[2]);
  EpromImage chip{};
  // The entries of a braced list are evaluated from left to right, and the order counts: the blank
  // check needs the empty chip, and the read and the verify need what the burn left. All five
  // share one programmer and one chip.
  const std::vector<OperationRecord> records = {
      blank_check_eprom(at, heard.work), burn_eprom(at, image, heard.work),
      read_eprom(at, chip, ReadScope::whole, {}, heard.work), verify_eprom(at, image, chip, true, heard.work),
      erase_eprom(at, heard.work)};
  ASSERT_EQ(heard.ended.size(), records.size());
  const EpromOperation operations[] = {EpromOperation::blank_check, EpromOperation::burn, EpromOperation::read,
                                       EpromOperation::verify, EpromOperation::erase};
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard.ended[i].operation, operations[i]);
    EXPECT_EQ(heard.ended[i].status, records[i].status);
    EXPECT_EQ(records[i].programmer, "serial");
    EXPECT_EQ(records[i].port, "/dev/ttyS0");
    EXPECT_EQ(records[i].eprom_type, "2764");
  }
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(records[i].status, OperationStatus::ok) << records[i].reason;
  // A programmer on a port held by somebody else has no chip to erase.
  EXPECT_EQ(records[4].status, OperationStatus::cannot_erase);
  // The first operation set the programmer up: two wake-ups with their pauses at least.
  EXPECT_GE(records[0].duration, Micros{120'000});
}

TEST(EpromType, Names) {
  struct Case {
    const char* text;
    std::optional<std::uint8_t> serial;
  };
  // Case does not matter, and neither do spaces, whether around the name or inside it: "2732 A"
  // gives the same code 7 as "2732A". An unknown type and an empty text give no result instead of
  // a default.
  const Case cases[] = {{"2732", 4}, {"2732A", 7}, {"2732a", 7}, {" 2764 ", 20}, {"2716", {}}, {"", {}}, {"2732 A", 7}};
  for (const auto& c : cases) {
    const auto t = parse_eprom_type(c.text);
    ASSERT_EQ(t.has_value(), c.serial.has_value()) << c.text;
    if (t) {
      EXPECT_EQ(t->serial_code, *c.serial) << c.text;
    }
  }
}

TEST(ParallelPortOpen, MissingAndNotAParallelPortAreNamed) {
  // Turns the outcome into text: should the port open after all, "opened" fails the comparison
  // with a readable message.
  const auto message = [](const std::string& device) {
    try {
      PpdevParallelPort port(device);
    } catch (const PortError& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  EXPECT_EQ(message("/dev/parportNOSUCH"), "parallel port /dev/parportNOSUCH does not exist");
  // /dev/null exists and can be opened, so this reaches the second check, whether the device is a
  // parallel port at all.
  EXPECT_EQ(message("/dev/null"), "/dev/null is not a parallel port (ppdev)");
}

}  // namespace
}  // namespace vsk
