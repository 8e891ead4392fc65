#pragma once
// A model of the PS 852 behind the ParallelPort interface: a 32-bit shift
// register clocked from data bit 1, a latch on data bit 2, a result register
// read back on status bit 5, and the chip. A cell is programmed only when a
// type's pulse word stayed latched for at least that type's pulse time.
#include <cstdint>
#include <optional>
#include <vector>

#include "eprom/sim/sim_eprom.h"
#include "platform/clock.h"
#include "platform/parallel_port.h"

namespace vsk::sim {

enum class DeadLink { none, stuck_low, stuck_high };

struct Ps852Options {
  DeadLink dead = DeadLink::none;
  // Cost of each register access (ppdev takes an ioctl per access).
  Micros access_cost{0};
  // A cell that takes no programming (reads back 0xFF).
  std::optional<std::uint16_t> dead_cell;
  // Keeps every data register write and every latched word (for tests).
  bool trace = false;
};

struct Ps852Stats {
  long pulses = 0;             // pulse words that ended
  long short_pulses = 0;       // of them shorter than their pulse time
  Micros shortest_pulse{0};    // of all pulses; 0 when none
  long accesses = 0;
};

class Ps852Model final : public ParallelPort {
 public:
  Ps852Model(SimEprom& eprom, Clock& clock, Ps852Options options = {})
      : eprom_(eprom), clock_(clock), options_(options) {}

  void write_data(std::uint8_t value) override;
  std::uint8_t read_status() override;
  std::uint8_t read_control() override;
  void write_control(std::uint8_t value) override;

  const Ps852Stats& stats() const { return stats_; }
  const std::vector<std::uint8_t>& data_writes() const { return data_writes_; }
  // Latched words as W0 | W1 << 8 | W2 << 16 | W3 << 24.
  const std::vector<std::uint32_t>& latched_words() const { return latched_; }
  std::uint8_t control() const { return control_; }

 private:
  void cost();
  void on_latch();
  void end_pulse(Micros now);

  SimEprom& eprom_;
  Clock& clock_;
  Ps852Options options_;
  Ps852Stats stats_;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0x0C;  // the PC's state after reset: INIT high, SELECT IN set
  std::uint32_t shift_ = 0;
  std::uint32_t latched_word_ = 0;
  std::uint8_t result_ = 0;  // shifted out on status bit 5, bit 0 first
  // The pulse running while a pulse word is latched.
  bool pulsing_ = false;
  Micros pulse_start_{0};
  Micros pulse_time_{0};
  std::uint16_t pulse_address_ = 0;
  std::uint8_t pulse_data_ = 0;
  std::vector<std::uint8_t> data_writes_;
  std::vector<std::uint32_t> latched_;
};

}  // namespace vsk::sim
