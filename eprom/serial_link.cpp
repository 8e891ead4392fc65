#include "eprom/serial_link.h"

#include <array>

#include "image/identification_codec.h"

namespace vsk {
namespace {

constexpr std::uint8_t kWakeUp = 0xB8;
constexpr std::uint8_t kSetType = 0x36;
constexpr std::uint8_t kBlankCheck = 0x39;
constexpr std::uint8_t kProgramFirst = 0xB1;
constexpr std::uint8_t kProgramNext = 0xB2;
constexpr std::uint8_t kReadAt = 0x33;
constexpr std::uint8_t kReadNext = 0xB4;

bool clean(int answer) { return answer >= 0 && answer <= 0xFF; }

void init_port(SerialLink& link) { link.port.discard_input(); }

void wake_up(SerialLink& link) {
  serial_command(link, kWakeUp, {}, false, link.timeouts.command);
  link.clock.sleep_for(link.timeouts.settle);
}

bool type_echoed(SerialLink& link, std::uint8_t type_code) {
  const std::array<std::uint8_t, 1> arg{type_code};
  return serial_command(link, kSetType, arg, false, link.timeouts.command) == type_code;
}

void note_answer(SerialReadReport& report, int answer, std::uint16_t address) {
  if (answer == kSerialTimeout) {
    report.timeout_at = address;
  } else if (!clean(answer) && !report.line_error_at) {
    report.line_error_at = address;
  }
}

// Reads up to `last` with read-next, after `first - 1` was read.
void read_following(SerialLink& link, EpromImage& image, std::uint32_t first, std::uint32_t last,
                    SerialReadReport& report, const AddressProgress& progress) {
  std::uint32_t address = first;
  for (; address <= last && !report.timeout_at; ++address) {
    const auto a = static_cast<std::uint16_t>(address);
    const int answer = serial_command(link, kReadNext, {}, false, link.timeouts.program);
    note_answer(report, answer, a);
    image.at(a) = report.timeout_at ? 0x00 : static_cast<std::uint8_t>(answer & 0xFF);
    if (progress) progress(a);
  }
  for (; address <= last; ++address) image.at(address) = 0x00;
}

}  // namespace

int serial_command(SerialLink& link, std::uint8_t code, std::span<const std::uint8_t> args,
                   bool read_first, Micros timeout) {
  // A stale byte must not pass for this command's answer.
  if (read_first) link.port.discard_input();
  std::array<std::uint8_t, 4> out{code};
  std::size_t n = 1;
  for (const auto a : args) out.at(n++) = a;
  link.port.write(std::span(out.data(), n));
  const Micros deadline = link.clock.now() + timeout;
  const auto answer = link.port.read_byte(link.clock, deadline);
  if (!answer) return kSerialTimeout;
  return (answer->line_status << 8) | answer->value;
}

Micros serial_setup_limit(const SerialTimeouts& t) {
  return kSerialTypeAttempts * (3 * t.command + 2 * t.settle);
}

bool serial_setup(SerialLink& link, std::uint8_t type_code) {
  init_port(link);
  for (int attempt = 0; attempt < kSerialTypeAttempts; ++attempt) {
    if (link.on_attempt) link.on_attempt(attempt + 1);
    wake_up(link);
    wake_up(link);
    if (type_echoed(link, type_code)) return true;
  }
  return false;
}

bool serial_select_type(SerialLink& link, std::uint8_t type_code) {
  init_port(link);
  wake_up(link);
  wake_up(link);
  for (int attempt = 0; attempt < kSerialTypeAttempts; ++attempt) {
    if (type_echoed(link, type_code)) return true;
  }
  return false;
}

bool serial_blank_check(SerialLink& link) {
  serial_command(link, kBlankCheck, {}, true, link.timeouts.blank);
  return serial_command(link, kBlankCheck, {}, true, link.timeouts.blank) == 0x00FF;
}

SerialProgramResult serial_program(SerialLink& link, const EpromImage& image,
                                   const AddressProgress& progress) {
  const std::array<std::uint8_t, 3> first{0x00, 0x00, image[0]};
  serial_command(link, kProgramFirst, first, false, link.timeouts.program);
  if (progress) progress(0);
  for (std::uint16_t address = 1; address < kEpromSize; ++address) {
    const std::array<std::uint8_t, 1> data{image[address]};
    const int answer = serial_command(link, kProgramNext, data, false, link.timeouts.program);
    if (progress) progress(address);
    if (!clean(answer)) return {SerialProgramStatus::timeout, address};
    if (answer != image[address]) return {SerialProgramStatus::mismatch, address};
  }
  return {SerialProgramStatus::finished, static_cast<std::uint16_t>(kEpromSize - 1)};
}

int serial_read_plausibility(SerialLink& link) {
  const std::array<std::uint8_t, 2> address{0x03, 0x00};
  return serial_command(link, kReadAt, address, true, link.timeouts.program);
}

bool plausible_version_answer(int answer) {
  return clean(answer) && is_known_software_version(static_cast<std::uint8_t>(answer & 0xFF));
}

SerialReadReport serial_read_rest(SerialLink& link, EpromImage& image, const AddressProgress& progress) {
  return serial_read_on(link, image, 0x301, 0xFFF, progress);
}

SerialReadReport serial_read_on(SerialLink& link, EpromImage& image, std::uint16_t first, std::uint16_t last,
                                const AddressProgress& progress) {
  SerialReadReport report;
  read_following(link, image, first, last, report, progress);
  return report;
}

SerialReadReport serial_read_range(SerialLink& link, EpromImage& image, std::uint16_t first,
                                   std::uint16_t last, const AddressProgress& progress) {
  SerialReadReport report;
  const std::array<std::uint8_t, 2> at{static_cast<std::uint8_t>(first >> 8),
                                       static_cast<std::uint8_t>(first & 0xFF)};
  const int answer = serial_command(link, kReadAt, at, true, link.timeouts.program);
  note_answer(report, answer, first);
  image.at(first) = report.timeout_at ? 0x00 : static_cast<std::uint8_t>(answer & 0xFF);
  if (progress) progress(first);
  read_following(link, image, first + 1u, last, report, progress);
  return report;
}

}  // namespace vsk
