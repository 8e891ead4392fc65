#pragma once
// Opening a programmer by its device name: a real serial device or printer
// port, or "sim[:options]" for the simulated twin. A simulated serial
// programmer is served on a pseudo-terminal that the link opens through the
// same termios code as a real device.
#include <filesystem>
#include <memory>
#include <string>

#include "eprom/ps852_link.h"
#include "eprom/serial_link.h"
#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "platform/clock.h"
#include "platform/parallel_port.h"
#include "platform/serial_port.h"

namespace vsk {

class SerialProgrammer {
 public:
  // Throws PortError (device) or std::runtime_error (simulator options, chip file).
  SerialProgrammer(const std::string& device, const WarningSink& warn);
  ~SerialProgrammer();
  SerialProgrammer(const SerialProgrammer&) = delete;
  SerialProgrammer& operator=(const SerialProgrammer&) = delete;

  SerialLink& link() { return *link_; }
  // Releases the device; a simulator's chip is written back to its file.
  void finish();

 private:
  SystemClock clock_;
  std::unique_ptr<sim::SimEprom> chip_;
  std::filesystem::path chip_file_;
  std::unique_ptr<sim::PtySerialSimulator> sim_;
  std::unique_ptr<SerialPort> port_;
  std::unique_ptr<SerialLink> link_;
};

class Ps852Programmer {
 public:
  // Opens the port and the link (ps852_open); throws like SerialProgrammer.
  explicit Ps852Programmer(const std::string& device, int type_index);
  ~Ps852Programmer();
  Ps852Programmer(const Ps852Programmer&) = delete;
  Ps852Programmer& operator=(const Ps852Programmer&) = delete;

  Ps852Link& link() { return link_; }
  // The model, when simulated (for its pulse statistics).
  const sim::Ps852Model* model() const { return model_.get(); }
  // ps852_close, then the chip back to its file.
  void finish();

 private:
  SystemClock clock_;
  std::unique_ptr<sim::SimEprom> chip_;
  std::filesystem::path chip_file_;
  std::unique_ptr<sim::Ps852Model> model_;
  std::unique_ptr<ParallelPort> port_;
  Ps852Link link_;
};

}  // namespace vsk
