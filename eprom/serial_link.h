#pragma once
// The serial programmers (PGS 49, PROM 1000): one-byte commands with their
// argument bytes, one answer byte per command. The link prints nothing;
// progress goes to a callback.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "model/working_image.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace vsk {

// Type codes of the programmer's type command.
inline constexpr std::uint8_t kSerialType2732 = 4;
inline constexpr std::uint8_t kSerialType2732A = 7;
inline constexpr std::uint8_t kSerialType2764 = 20;

// Answer word: line status in the high byte, the byte in the low byte; a
// clean answer lies in 0..255.
inline constexpr int kSerialTimeout = 0x8000;

// A duration of `n` ticks of the PC timer (18.2065 per second), rounded up.
constexpr Micros pc_ticks(std::int64_t n) {
  return Micros{(n * 10'000'000'000LL + 182064) / 182065};
}

struct SerialTimeouts {
  Micros command = pc_ticks(50);   // wake-up, type
  Micros program = pc_ticks(300);  // program, read
  Micros blank = pc_ticks(600);    // blank check
  Micros settle = Micros{60'000};  // after each wake-up
};

// How often the type command is sent before the programmer counts as not
// ready; an echo to any of them counts.
inline constexpr int kSerialTypeAttempts = 5;

struct SerialLink {
  SerialPort& port;
  Clock& clock;
  SerialTimeouts timeouts{};
  // Told before each try of the set-up (1 to kSerialTypeAttempts), so that a
  // caller can say what it is waiting for; a silent programmer costs all of
  // them.
  std::function<void(int attempt)> on_attempt{};
};

// The longest a set-up with `timeouts` can wait for a programmer that never
// answers: every try's two wake-ups with their pauses and the type command.
Micros serial_setup_limit(const SerialTimeouts& timeouts);

using AddressProgress = std::function<void(std::uint16_t address)>;

int serial_command(SerialLink& link, std::uint8_t code, std::span<const std::uint8_t> args,
                   bool read_first, Micros timeout);

bool serial_setup(SerialLink& link, std::uint8_t type_code);
bool serial_select_type(SerialLink& link, std::uint8_t type_code);
bool serial_blank_check(SerialLink& link);

enum class SerialProgramStatus { finished, timeout, mismatch };
struct SerialProgramResult {
  SerialProgramStatus status = SerialProgramStatus::finished;
  std::uint16_t address = 0;  // where it stopped
};
SerialProgramResult serial_program(SerialLink& link, const EpromImage& image,
                                   const AddressProgress& progress);

int serial_read_plausibility(SerialLink& link);
// The EPROM holds a software version the system knows (1 or 2 in the low six
// bits of 0x300). A time-out or a byte with a line error is refused.
bool plausible_version_answer(int answer);

// Where a read met trouble. A time-out stores 0x00 and ends the read: a
// programmer that fell silent would otherwise cost one full time-out per
// remaining address.
struct SerialReadReport {
  std::optional<std::uint16_t> timeout_at;
  std::optional<std::uint16_t> line_error_at;  // first byte with a line error
};
// Fills image bytes 0x301..0xFFF after an accepted plausibility read.
SerialReadReport serial_read_rest(SerialLink& link, EpromImage& image, const AddressProgress& progress);
// Fills image bytes first..last (read at first, then read next).
SerialReadReport serial_read_range(SerialLink& link, EpromImage& image, std::uint16_t first,
                                   std::uint16_t last, const AddressProgress& progress);
// Fills image bytes first..last with read next alone: the programmer's
// counter stands at first - 1.
SerialReadReport serial_read_on(SerialLink& link, EpromImage& image, std::uint16_t first, std::uint16_t last,
                                const AddressProgress& progress);

}  // namespace vsk
