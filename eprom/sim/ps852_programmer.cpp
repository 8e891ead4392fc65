#include "eprom/sim/ps852_programmer.h"

#include "eprom/ps852_link.h"

namespace vsk::sim {
namespace {

constexpr std::uint8_t kLoopBackW3 = 0x04;

struct Word {
  std::uint8_t w0, w1, w2, w3;
};

Word split(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// The address lines the word drives: A12 sits in W2 bit 4 on a 2764 only.
std::uint16_t address_of(const Word& w, std::size_t type_index) {
  const std::uint8_t high_mask = type_index == 2 ? 0x1F : 0x0F;
  return static_cast<std::uint16_t>(w.w1 | ((w.w2 & high_mask) << 8));
}

bool pattern(const Word& w, std::uint8_t w2, std::uint8_t w3) {
  return w.w3 == w3 && (w.w2 & 0xE0) == w2;
}

}  // namespace

void Ps852Model::cost() {
  ++stats_.accesses;
  if (options_.access_cost.count() > 0) clock_.wait_until(clock_.now() + options_.access_cost);
}

void Ps852Model::write_data(std::uint8_t value) {
  cost();
  if (options_.trace) data_writes_.push_back(value);
  const std::uint8_t rising = value & ~data_;
  data_ = value;
  if (rising & kPs852Clock) {
    // Input and result registers move on the same clock.
    shift_ = (shift_ >> 1) | (static_cast<std::uint32_t>(value & kPs852DataOut) << 31);
    result_ >>= 1;
  }
  if (rising & kPs852Latch) on_latch();
}

std::uint8_t Ps852Model::read_status() {
  cost();
  constexpr std::uint8_t kIdleLines = 0x18;  // select and no-error high
  switch (options_.dead) {
    case DeadLink::stuck_low: return kIdleLines;
    case DeadLink::stuck_high: return kIdleLines | kPs852DataIn;
    case DeadLink::none: break;
  }
  return kIdleLines | ((result_ & 0x01) ? kPs852DataIn : 0);
}

std::uint8_t Ps852Model::read_control() {
  cost();
  return control_;
}

void Ps852Model::write_control(std::uint8_t value) {
  cost();
  control_ = value;
}

void Ps852Model::end_pulse(Micros now) {
  if (!pulsing_) return;
  pulsing_ = false;
  const Micros held = now - pulse_start_;
  ++stats_.pulses;
  if (stats_.shortest_pulse.count() == 0 || held < stats_.shortest_pulse) stats_.shortest_pulse = held;
  if (held < pulse_time_) {
    ++stats_.short_pulses;
    return;
  }
  if (options_.dead_cell != pulse_address_) eprom_.program(pulse_address_, pulse_data_);
}

void Ps852Model::on_latch() {
  const Micros now = clock_.now();
  end_pulse(now);
  latched_word_ = shift_;
  if (options_.trace) latched_.push_back(latched_word_);
  const Word w = split(latched_word_);
  result_ = 0x00;
  if (w.w3 == kLoopBackW3 && w.w1 == 0 && w.w2 == 0) {
    result_ = w.w0;
    return;
  }
  for (std::size_t i = 0; i < kPs852Types.size(); ++i) {
    const Ps852Type& t = kPs852Types[i];
    const bool read = pattern(w, t.read_w2, t.read_w3) || pattern(w, t.after_w2, t.after_w3) ||
                      pattern(w, t.after_w2, static_cast<std::uint8_t>(t.after_w3 + 1));
    if (read) {
      result_ = eprom_.read(address_of(w, i));
      return;
    }
    if (pattern(w, t.pulse_w2, t.pulse_w3)) {
      pulsing_ = true;
      pulse_start_ = now;
      pulse_time_ = t.pulse;
      pulse_address_ = address_of(w, i);
      pulse_data_ = w.w0;
      return;
    }
  }
}

}  // namespace vsk::sim
