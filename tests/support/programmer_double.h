#pragma once
// A programmer of a kind of its own, registered in the table of programmer
// kinds by tests: its chip in memory, each call it gets noted.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eprom/programmer.h"
#include "eprom/programmer_kinds.h"

namespace vsk::test {

// What stays behind the double between operations, for the test to look at.
struct DoubleBench {
  DoubleBench() { chip.fill(0xFF); }
  EpromImage chip{};
  std::vector<std::string> calls;
  std::vector<std::string> devices;  // each opening's
  int finished = 0;
};

class ProgrammerDouble final : public Programmer {
 public:
  explicit ProgrammerDouble(DoubleBench& bench) : bench_(bench) {}
  bool set_up(const EpromType& type, const SetUpTry&) override {
    bench_.calls.push_back("set up " + eprom_type_word(type));
    return ready_ = true;
  }
  bool ready() const override { return ready_; }
  bool choose_type(const EpromType& type) override {
    bench_.calls.push_back("type " + eprom_type_word(type));
    return true;
  }
  bool blank_check() override {
    bench_.calls.push_back("blank check");
    for (auto c : bench_.chip)
      if (c != 0xFF) return false;
    return true;
  }
  CellRun program(const EpromImage& image, const CellDone& done) override {
    bench_.calls.push_back("program");
    for (std::size_t a = 0; a < kEpromSize; ++a) {
      bench_.chip[a] &= image[a];
      if (done) done(static_cast<std::uint16_t>(a));
      if (bench_.chip[a] != image[a]) return {CellRun::Status::mismatch, static_cast<std::uint16_t>(a)};
    }
    return {CellRun::Status::done, static_cast<std::uint16_t>(kEpromSize - 1)};
  }
  CellRun read(EpromImage& image, std::uint16_t first, std::uint16_t last, const CellDone& done) override {
    bench_.calls.push_back("read " + std::to_string(first) + "-" + std::to_string(last));
    for (std::uint32_t a = first; a <= last; ++a) {
      image.at(a) = bench_.chip.at(a);
      if (done) done(static_cast<std::uint16_t>(a));
    }
    return {CellRun::Status::done, last};
  }
  void finish() override { ++bench_.finished; }

 private:
  DoubleBench& bench_;
  bool ready_ = false;
};

// The double's row: the name "double", two EPROM types, chosen by the setup
// record's word `setup_word`, driven by the serial programmers' menu.
inline ProgrammerKind double_kind(DoubleBench& bench, std::uint16_t setup_word = 9) {
  return ProgrammerKind{"double",
                        "programmer double",
                        "a programmer of the tests",
                        {kEpromTypes[0], kEpromTypes[1]},
                        setup_word,
                        EpromMenuStyle::serial,
                        [](const Settings&) { return std::string("double-port"); },
                        [&bench](const std::string& device, Clock&, const WarningSink&) -> std::unique_ptr<Programmer> {
                          bench.devices.push_back(device);
                          return std::make_unique<ProgrammerDouble>(bench);
                        }};
}

}  // namespace vsk::test
