#pragma once
// The PS 852 on a printer port as a Programmer: the link over ppdev, or over
// the simulated twin (a model of the shift register and the chip behind the
// same port interface).
#include <memory>
#include <string>

#include "eprom/programmer.h"
#include "eprom/ps852_link.h"
#include "platform/parallel_port.h"

namespace vsk {

// What a PS 852 holds while it is open: the printer port, or the model and
// its chip.
class ParallelDevice {
 public:
  virtual ~ParallelDevice() = default;
  virtual ParallelPort& port() = 0;
  // Every cell 0xFF, on a simulated chip; false on a real device.
  virtual bool erase() { return false; }
  // Releases the device; a simulated chip is written back to its file
  // (DeviceError when it cannot be).
  virtual void release() = 0;
};

// A printer port device path or "sim[:options]", the model on `clock`. Throws
// PortError, sim::BadSimOption or DeviceError (the simulated chip's file).
std::unique_ptr<ParallelDevice> open_parallel_device(const std::string& device, Clock& clock);

class Ps852Programmer : public Programmer {
 public:
  Ps852Programmer(std::unique_ptr<ParallelDevice> device, Clock& clock);
  // On a port that somebody else holds.
  Ps852Programmer(ParallelPort& port, Clock& clock);
  ~Ps852Programmer() override;
  Ps852Programmer(const Ps852Programmer&) = delete;
  Ps852Programmer& operator=(const Ps852Programmer&) = delete;

  // The link opened anew (the control register saved and cleared again),
  // all off, link test.
  bool set_up(const EpromType& type, const SetUpTry& told) override;
  bool ready() const override { return ready_; }
  // The type's row of the pulse table; the programmer itself hears nothing.
  bool choose_type(const EpromType& type) override;
  bool blank_check() override;
  // Idle, then each cell with its pulse; stops at a cell that reads back wrong.
  CellRun program(const EpromImage& image, const CellDone& done) override;
  CellRun read(EpromImage& image, std::uint16_t first, std::uint16_t last, const CellDone& done) override;
  void rest() override;
  bool erase() override;
  // All off, the control register back, the device released.
  void finish() override;

  Ps852Link& link() { return link_; }

 private:
  std::unique_ptr<ParallelDevice> device_;
  ParallelPort& port_;
  Ps852Link link_;
  bool ready_ = false;
};

std::unique_ptr<Programmer> open_ps852_programmer(const std::string& device, Clock& clock);

}  // namespace vsk
