#include "eprom/ps852_link.h"

namespace vsk {
namespace {

std::uint8_t hi(std::uint16_t address) { return static_cast<std::uint8_t>(address >> 8); }
std::uint8_t lo(std::uint16_t address) { return static_cast<std::uint8_t>(address & 0xFF); }

// The word goes into the shift register; the latched word is not touched.
void shift_word(Ps852Link& link) {
  for (const std::uint8_t byte : link.w) {
    for (int bit = 0; bit < 8; ++bit) {
      const std::uint8_t v = (byte >> bit) & kPs852DataOut;
      link.port->write_data(v | kPs852Clock);
      link.port->write_data(v);
    }
  }
}

void latch(Ps852Link& link) {
  link.port->write_data(kPs852Latch);
  link.port->write_data(0x00);
}

}  // namespace

void ps852_open(Ps852Link& link, ParallelPort& port) {
  link.port = &port;
  link.saved_control = port.read_control();
  port.write_control(link.saved_control & ~kPs852ControlBit);
}

void ps852_close(Ps852Link& link) {
  if (link.port == nullptr) return;
  link.port->write_control(link.saved_control);
  link.port = nullptr;
}

void ps852_send(Ps852Link& link) {
  shift_word(link);
  latch(link);
}

std::uint8_t ps852_receive(Ps852Link& link) {
  std::uint8_t result = 0;
  for (int i = 0; i < 8; ++i) {
    result >>= 1;
    if (link.port->read_status() & kPs852DataIn) result |= 0x80;
    link.port->write_data(kPs852Clock);
    link.port->write_data(0x00);
  }
  return result;
}

void ps852_all_off(Ps852Link& link) {
  link.w = {0, 0, 0, 0};
  ps852_send(link);
}

int ps852_link_test(Ps852Link& link) {
  link.w = {0x55, 0x00, 0x00, 0x04};
  ps852_send(link);
  if (ps852_receive(link) != 0x55) return -1;
  link.w[0] = 0xAA;
  ps852_send(link);
  if (ps852_receive(link) != 0xAA) return -1;
  ps852_all_off(link);
  return 0;
}

std::uint8_t ps852_read_byte(Ps852Link& link, std::uint16_t address) {
  const Ps852Type& t = link.type();
  link.w[1] = lo(address);
  link.w[2] = t.read_w2 | hi(address);
  link.w[3] = t.read_w3;
  ps852_send(link);
  return ps852_receive(link);
}

int ps852_blank_check(Ps852Link& link) {
  for (std::uint32_t a = 0; a <= link.type().last_address; ++a) {
    if (ps852_read_byte(link, static_cast<std::uint16_t>(a)) != 0xFF) return -1;
  }
  return 0;
}

void ps852_idle(Ps852Link& link) {
  link.w[2] = link.type().idle_w2;
  link.w[3] = link.type().idle_w3;
  ps852_send(link);
}

std::uint8_t ps852_program_byte(Ps852Link& link, std::uint16_t address, std::uint8_t data) {
  const Ps852Type& t = link.type();
  link.w = {data, lo(address), static_cast<std::uint8_t>(t.pulse_w2 | hi(address)), t.pulse_w3};
  ps852_send(link);
  // The pulse runs from this latch to the next one. Shifting the next word
  // meanwhile leaves the latched word alone, so it costs no time.
  const Micros pulse_end = link.clock.now() + t.pulse;
  link.w[2] = t.after_w2 | hi(address);
  link.w[3] = static_cast<std::uint8_t>(t.after_w3 + 1);
  shift_word(link);
  link.clock.wait_until(pulse_end);
  latch(link);
  link.w[3] = t.after_w3;
  ps852_send(link);
  latch(link);
  const std::uint8_t cell = ps852_receive(link);
  link.w[3] = static_cast<std::uint8_t>(t.after_w3 + 1);
  ps852_send(link);
  return cell;
}

long ps852_pulse_loop_steps(int pulse_ms, int loop_speed_factor) {
  if (loop_speed_factor <= 0) loop_speed_factor = 1;
  return static_cast<long>(pulse_ms) * 130 / loop_speed_factor;
}

}  // namespace vsk
