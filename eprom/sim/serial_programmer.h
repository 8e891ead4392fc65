#pragma once
// A model of the serial programmers: the command set, an address counter,
// the chip, and faults to inject. `SimSerialPort` connects a link to it in
// the same thread (for tests on virtual time); `PtySerialSimulator` serves it
// on a pseudo-terminal that the link opens like a real device.
#include <atomic>
#include <cstdint>
#include <deque>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "eprom/sim/sim_eprom.h"
#include "platform/serial_port.h"

namespace vsk::sim {

struct SerialFaults {
  bool silent = false;   // never answers
  int wrong_echoes = 0;  // answers this many type commands with a wrong code
  std::vector<std::uint8_t> blank_answers;  // answers for the next blank checks
  // Programming this address: the answer carries a framing error (in-process
  // port only: a pseudo-terminal cannot carry line errors) ...
  std::optional<std::uint16_t> line_error_at;
  // ... or reads back a byte other than the one sent ...
  std::optional<std::uint16_t> mismatch_at;
  // ... or the programmer stops answering from this address on (programming
  // or reading).
  std::optional<std::uint16_t> silent_at;
  // Read next of this address and the ones after it answers the cell with its
  // bits inverted, as over a line that garbles a long read; a read at an
  // address comes back right.
  std::optional<std::uint16_t> garbage_at;
};

class SerialProgrammerModel {
 public:
  explicit SerialProgrammerModel(SimEprom& eprom, SerialFaults faults = {})
      : eprom_(eprom), faults_(std::move(faults)) {}

  // One byte from the line; the answer when a command is complete.
  std::optional<SerialByte> receive(std::uint8_t byte);

  std::uint8_t type_code() const { return type_; }
  // Every command code received, in order (for tests).
  const std::vector<std::uint8_t>& commands() const { return commands_; }

 private:
  std::optional<SerialByte> execute();
  std::optional<SerialByte> answer(std::uint8_t value, std::uint16_t address);
  std::size_t chip_size() const { return type_ == 20 ? 8192 : 4096; }

  SimEprom& eprom_;
  SerialFaults faults_;
  std::vector<std::uint8_t> pending_;  // the command being received
  std::vector<std::uint8_t> commands_;
  std::uint8_t type_ = 4;
  std::uint16_t counter_ = 0;
  bool fallen_silent_ = false;
};

// The model as a SerialPort in the caller's thread: answers are there at
// once; silence costs virtual time only.
class SimSerialPort final : public SerialPort {
 public:
  explicit SimSerialPort(SerialProgrammerModel& model) : model_(model) {}
  void write(std::span<const std::uint8_t> bytes) override;
  std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) override;
  void discard_input() override { pending_.clear(); }
  // Longest time a read waited, on the caller's clock.
  Micros longest_wait() const { return longest_wait_; }

 private:
  SerialProgrammerModel& model_;
  std::deque<SerialByte> pending_;
  Micros longest_wait_{0};
};

// The model on the master side of a pseudo-terminal, in its own thread.
// With pacing every byte takes its wire time at 9600 baud 8N1 in each
// direction. The terminal's kernel worker hands each write on tens of
// microseconds late, where a line's bytes start as they are written: a link
// that tells when it writes and reads (LineEnd) is paced from its writes,
// with only its own time after each answer counted, not the terminal's; one
// that does not is paced from when the model saw its bytes.
class PtySerialSimulator {
 public:
  PtySerialSimulator(SimEprom& eprom, SerialFaults faults, bool paced = false);
  ~PtySerialSimulator();
  PtySerialSimulator(const PtySerialSimulator&) = delete;
  PtySerialSimulator& operator=(const PtySerialSimulator&) = delete;

  // The device path a link opens.
  const std::string& device() const { return device_; }
  // Hangs up the line as an unplugged adapter would.
  void unplug();
  // From the link's thread: it is about to write a command; it has read an
  // answer.
  void link_writes(Micros at) { written_ = at.count(); }
  void link_read(Micros at) { read_ = at.count(); }
  // Stops the thread; the chip then holds everything programmed.
  void stop();

 private:
  void run();
  void serve(const std::uint8_t* bytes, std::size_t n);

  struct Pacing {
    std::chrono::nanoseconds rx_free{0};  // when the line towards the model is free
    std::chrono::nanoseconds tx_free{0};  // when the line back is free: the last answer is in
    std::chrono::nanoseconds answered{0};  // when the last answer was written
  };
  // When the bytes seen at `seen` went onto the line.
  std::chrono::nanoseconds sent_at(std::chrono::nanoseconds seen) const;

  SerialProgrammerModel model_;
  bool paced_;
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
  Pacing pacing_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> unplug_{false};
  std::atomic<std::int64_t> written_{0};  // microseconds; 0 while no link tells
  std::atomic<std::int64_t> read_{0};
  std::thread thread_;
};

// The link's end of a simulated line: everything goes on to the port on the
// pseudo-terminal, and the simulator is told when a command is written and
// when an answer has been read.
class LineEnd final : public SerialPort {
 public:
  LineEnd(SerialPort& port, PtySerialSimulator& sim) : port_(port), sim_(sim) {}
  void write(std::span<const std::uint8_t> bytes) override;
  std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) override;
  void discard_input() override { port_.discard_input(); }

 private:
  SerialPort& port_;
  PtySerialSimulator& sim_;
};

// Wire time of one byte at 9600 baud 8N1: ten bits.
inline constexpr std::chrono::nanoseconds kByteTime9600{1'041'667};

}  // namespace vsk::sim
