#pragma once
// Opening a programmer by its device name: a real serial device or printer
// port, or "sim[:options]" for the simulated twin. A simulated serial
// programmer is served on a pseudo-terminal that the link opens through the
// same termios code as a real device.
#include <filesystem>
#include <functional>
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

// A serial programmer while somebody holds it open.
class SerialConnection {
 public:
  virtual ~SerialConnection() = default;
  virtual SerialLink& link() = 0;
  // Releases the device; a simulated chip is written back to its file
  // (std::runtime_error when it cannot be).
  virtual void finish() = 0;
};

// A printer port with a PS 852 behind it, while somebody holds it open. The
// link (ps852_open, ps852_close) is the holder's business.
class ParallelConnection {
 public:
  virtual ~ParallelConnection() = default;
  virtual ParallelPort& port() = 0;
  virtual Clock& clock() = 0;
  virtual void finish() = 0;
};

// Open a device; they throw PortError (device missing, busy, no permission)
// or std::runtime_error (simulator options, chip file).
using SerialOpener = std::function<std::unique_ptr<SerialConnection>()>;
using ParallelOpener = std::function<std::unique_ptr<ParallelConnection>()>;

class SerialProgrammer final : public SerialConnection {
 public:
  // On its own monotonic clock, or on `clock`.
  SerialProgrammer(const std::string& device, const WarningSink& warn);
  SerialProgrammer(const std::string& device, const WarningSink& warn, Clock& clock);
  ~SerialProgrammer() override;
  SerialProgrammer(const SerialProgrammer&) = delete;
  SerialProgrammer& operator=(const SerialProgrammer&) = delete;

  SerialLink& link() override { return *link_; }
  void finish() override;

 private:
  void open(const std::string& device, const WarningSink& warn);

  SystemClock own_clock_;
  Clock& clock_;
  std::unique_ptr<sim::SimEprom> chip_;
  std::filesystem::path chip_file_;
  std::unique_ptr<sim::PtySerialSimulator> sim_;
  std::unique_ptr<SerialPort> port_;
  std::unique_ptr<SerialLink> link_;
};

class ParallelDevice final : public ParallelConnection {
 public:
  ParallelDevice(const std::string& device, Clock& clock);
  ~ParallelDevice() override;
  ParallelDevice(const ParallelDevice&) = delete;
  ParallelDevice& operator=(const ParallelDevice&) = delete;

  ParallelPort& port() override { return model_ ? static_cast<ParallelPort&>(*model_) : *port_; }
  Clock& clock() override { return clock_; }
  // The model, when simulated (for its pulse statistics).
  const sim::Ps852Model* model() const { return model_.get(); }
  void finish() override;

 private:
  Clock& clock_;
  std::unique_ptr<sim::SimEprom> chip_;
  std::filesystem::path chip_file_;
  std::unique_ptr<sim::Ps852Model> model_;
  std::unique_ptr<ParallelPort> port_;
};

// A PS 852 with its link opened (ps852_open), for whole-EPROM jobs.
class Ps852Programmer {
 public:
  Ps852Programmer(const std::string& device, int type_index);
  ~Ps852Programmer();
  Ps852Programmer(const Ps852Programmer&) = delete;
  Ps852Programmer& operator=(const Ps852Programmer&) = delete;

  Ps852Link& link() { return link_; }
  const sim::Ps852Model* model() const { return device_.model(); }
  // ps852_close, then the chip back to its file.
  void finish();

 private:
  SystemClock clock_;
  ParallelDevice device_;
  Ps852Link link_;
};

// Openers for the device names of vaskor.conf; the links run on `clock`.
SerialOpener serial_opener(std::string device, Clock& clock, WarningSink warn);
ParallelOpener parallel_opener(std::string device, Clock& clock);

}  // namespace vsk
