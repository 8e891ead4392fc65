#pragma once
// The serial line to an EPROM programmer: bytes out, one byte in with a
// deadline. The termios adapter and the simulators implement it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"

namespace vsk {

// Line-status bits as the PC's receive service reports them in the high byte
// of its answer word.
inline constexpr std::uint8_t kLineOverrun = 0x02;
inline constexpr std::uint8_t kLineParity = 0x04;
inline constexpr std::uint8_t kLineFraming = 0x08;
inline constexpr std::uint8_t kLineBreak = 0x10;

struct SerialByte {
  std::uint8_t value = 0;
  std::uint8_t line_status = 0;  // 0 for a clean byte
};

// Methods throw PortError when the device went away.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // The next received byte, or nothing once `deadline` (on `clock`) passed.
  virtual std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) = 0;
  // Drops whatever has been received and not read yet.
  virtual void discard_input() = 0;
};

using WarningSink = std::function<void(const std::string&)>;

// Takes the next byte from bytes a tty delivers with line errors marked
// (PARMRK): 0xFF 0xFF is a data byte 0xFF, 0xFF 0x00 c is c received with a
// parity or framing error (c == 0: a break). Nothing while a mark is
// incomplete.
std::optional<SerialByte> take_marked_byte(std::deque<std::uint8_t>& raw);

// A tty opened raw at 9600 baud 8N1, modem lines ignored, for this program
// alone: an exclusive flock, and on a real port TIOCEXCL, which is cleared on
// every way out that can run code (see platform/interrupt.h). Asks the driver
// for low latency where it can; says so through `warn` when a USB adapter
// refuses. A wait for a byte ends with Interrupted when a job is stopped.
class TermiosSerialPort final : public SerialPort {
 public:
  // Throws PortError naming the device and the remedy.
  TermiosSerialPort(const std::string& device, const WarningSink& warn);
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  void write(std::span<const std::uint8_t> bytes) override;
  std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) override;
  void discard_input() override;

 private:
  // Reads what is there into raw_; false when nothing came before the deadline.
  bool fill(Clock& clock, Micros deadline);
  [[noreturn]] void gone(int err) const;

  std::string device_;
  int fd_ = -1;
  bool exclusive_ = false;  // TIOCEXCL set (not on a pseudo-terminal)
  std::deque<std::uint8_t> raw_;  // bytes with the kernel's error marks
};

}  // namespace vsk
