#pragma once
// The PS 852 on the printer port: a 32-bit control word is clocked into the
// programmer's shift register bit by bit and latched; result bits come back
// on status bit 5. The link prints nothing and has no time-outs.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/parallel_port.h"

namespace vsk {

struct Ps852Type {
  std::string_view name;  // five places, as the type display shows it
  std::uint16_t last_address;
  Micros pulse;
  std::uint8_t read_w2, read_w3;
  std::uint8_t pulse_w2, pulse_w3;
  std::uint8_t after_w2, after_w3;
  std::uint8_t idle_w2, idle_w3;
};

inline constexpr std::array<Ps852Type, 3> kPs852Types{{
    {"2732 ", 0x0FFF, Micros{30'000}, 0x20, 0x00, 0x20, 0x3C, 0x20, 0x18, 0x20, 0x39},
    {"2732A", 0x0FFF, Micros{30'000}, 0x20, 0x00, 0x20, 0x24, 0x20, 0x80, 0x20, 0x21},
    {"2764 ", 0x0FFF, Micros{1'000}, 0xC0, 0x10, 0x00, 0x4E, 0x40, 0x48, 0x40, 0x0B},
}};

// Data register lines.
inline constexpr std::uint8_t kPs852DataOut = 0x01;
inline constexpr std::uint8_t kPs852Clock = 0x02;
inline constexpr std::uint8_t kPs852Latch = 0x04;
// Status register line.
inline constexpr std::uint8_t kPs852DataIn = 0x20;
// Control register bit cleared while the link is open.
inline constexpr std::uint8_t kPs852ControlBit = 0x08;

struct Ps852Link {
  Clock& clock;
  ParallelPort* port = nullptr;  // set by ps852_open
  int type_index = 0;
  std::array<std::uint8_t, 4> w{};  // W0..W3, kept between operations
  std::uint8_t saved_control = 0;

  const Ps852Type& type() const { return kPs852Types.at(static_cast<std::size_t>(type_index)); }
};

void ps852_open(Ps852Link& link, ParallelPort& port);
void ps852_close(Ps852Link& link);
void ps852_send(Ps852Link& link);
std::uint8_t ps852_receive(Ps852Link& link);
void ps852_all_off(Ps852Link& link);
int ps852_link_test(Ps852Link& link);
std::uint8_t ps852_read_byte(Ps852Link& link, std::uint16_t address);
int ps852_blank_check(Ps852Link& link);
void ps852_idle(Ps852Link& link);
std::uint8_t ps852_program_byte(Ps852Link& link, std::uint16_t address, std::uint8_t data);

// Steps of a counting wait for a pulse of `pulse_ms`, calibrated by the
// loop-speed factor: pulse ms x 130 / factor. The link itself times pulses
// on the clock; this is for a platform that only has a counting loop.
long ps852_pulse_loop_steps(int pulse_ms, int loop_speed_factor);

}  // namespace vsk
