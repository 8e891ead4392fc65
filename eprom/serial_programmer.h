#pragma once
// The serial programmers (PGS 49, PROM 1000) as a Programmer: the serial link
// over a tty, or over the simulated twin served on a pseudo-terminal, which
// the link opens through the same termios code as a real device.
#include <memory>
#include <optional>
#include <string>

#include "eprom/programmer.h"
#include "eprom/serial_link.h"
#include "platform/serial_port.h"

namespace vsk {

// What a serial programmer holds while it is open: the line, and for the
// simulated twin its model and chip.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual SerialPort& port() = 0;
  virtual SerialTimeouts timeouts() const = 0;
  // Every cell 0xFF, on a simulated chip; false on a real device.
  virtual bool erase() { return false; }
  // Releases the device; a simulated chip is written back to its file
  // (DeviceError when it cannot be).
  virtual void release() = 0;
};

// A serial device path or "sim[:options]". Throws PortError (missing, busy, no
// permission), sim::BadSimOption, or DeviceError (the simulated chip's file).
std::unique_ptr<SerialDevice> open_serial_device(const std::string& device, const WarningSink& warn);

class SerialProgrammer : public Programmer {
 public:
  SerialProgrammer(std::unique_ptr<SerialDevice> device, Clock& clock);
  // On a port that somebody else holds.
  SerialProgrammer(SerialPort& port, Clock& clock, SerialTimeouts timeouts = {});
  ~SerialProgrammer() override;
  SerialProgrammer(const SerialProgrammer&) = delete;
  SerialProgrammer& operator=(const SerialProgrammer&) = delete;

  bool set_up(const EpromType& type, const SetUpTry& told) override;
  bool ready() const override { return ready_; }
  bool choose_type(const EpromType& type) override;
  bool blank_check() override;
  CellRun program(const EpromImage& image, const CellDone& done) override;
  CellRun read(EpromImage& image, std::uint16_t first, std::uint16_t last, const CellDone& done) override;
  bool erase() override;
  void finish() override;

  SerialLink& link() { return link_; }

 private:
  std::unique_ptr<SerialDevice> device_;
  SerialLink link_;
  bool ready_ = false;
  // Where the programmer's address counter stands after the last read, when
  // it is known: a read that goes on from there needs no address.
  std::optional<std::uint16_t> counter_;
};

std::unique_ptr<Programmer> open_serial_programmer(const std::string& device, Clock& clock, const WarningSink& warn);

}  // namespace vsk
