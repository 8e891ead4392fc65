#include "eprom/programmer_device.h"

#include <algorithm>
#include <stdexcept>

#include "eprom/sim/sim_device.h"
#include "platform/settings.h"

namespace vsk {
namespace {

sim::SimDevice sim_device(const std::string& device) {
  std::string error;
  auto d = sim::parse_sim_device(device, error);
  if (!d) throw sim::BadSimOption(error);
  return *d;
}

}  // namespace

// Not a delegating constructor: the own clock must exist before clock_ is
// bound to it, and a delegating constructor runs before any member is made.
SerialProgrammer::SerialProgrammer(const std::string& device, const WarningSink& warn) : clock_(own_clock_) {
  open(device, warn);
}

SerialProgrammer::SerialProgrammer(const std::string& device, const WarningSink& warn, Clock& clock)
    : clock_(clock) {
  open(device, warn);
}

void SerialProgrammer::open(const std::string& device, const WarningSink& warn) {
  std::string path = device;
  SerialTimeouts timeouts;
  if (is_simulated_device(device)) {
    const sim::SimDevice d = sim_device(device);
    chip_file_ = d.eprom_file;
    chip_ = std::make_unique<sim::SimEprom>(sim::load_sim_eprom(chip_file_));
    sim_ = std::make_unique<sim::PtySerialSimulator>(*chip_, d.serial, d.paced);
    path = sim_->device();
    if (d.timeout) {
      timeouts.command = timeouts.program = timeouts.blank = *d.timeout;
      timeouts.settle = std::min(timeouts.settle, *d.timeout);
    }
  }
  port_ = std::make_unique<TermiosSerialPort>(path, warn);
  link_ = std::make_unique<SerialLink>(SerialLink{*port_, clock_, timeouts});
}

SerialProgrammer::~SerialProgrammer() {
  try {
    finish();
  } catch (...) {
    // Callers that must know whether the chip file was written call
    // finish() themselves.
  }
}

void SerialProgrammer::finish() {
  link_.reset();
  port_.reset();
  if (sim_) {
    sim_->stop();
    sim_.reset();
    save_sim_eprom(*chip_, chip_file_);
  }
}

ParallelDevice::ParallelDevice(const std::string& device, Clock& clock) : clock_(clock) {
  if (is_simulated_device(device)) {
    const sim::SimDevice d = sim_device(device);
    chip_file_ = d.eprom_file;
    chip_ = std::make_unique<sim::SimEprom>(sim::load_sim_eprom(chip_file_));
    model_ = std::make_unique<sim::Ps852Model>(*chip_, clock_, d.ps852);
  } else {
    port_ = std::make_unique<PpdevParallelPort>(device);
  }
}

ParallelDevice::~ParallelDevice() {
  try {
    finish();
  } catch (...) {
  }
}

void ParallelDevice::finish() {
  port_.reset();
  if (model_) {
    model_.reset();
    save_sim_eprom(*chip_, chip_file_);
    chip_.reset();
  }
}

Ps852Programmer::Ps852Programmer(const std::string& device, int type_index)
    : device_(device, clock_), link_{clock_} {
  link_.type_index = type_index;
  ps852_open(link_, device_.port());
}

Ps852Programmer::~Ps852Programmer() {
  try {
    finish();
  } catch (...) {
  }
}

void Ps852Programmer::finish() {
  ps852_close(link_);
  device_.finish();
}

SerialOpener serial_opener(std::string device, Clock& clock, WarningSink warn) {
  return [device = std::move(device), &clock, warn = std::move(warn)]() -> std::unique_ptr<SerialConnection> {
    return std::make_unique<SerialProgrammer>(device, warn, clock);
  };
}

ParallelOpener parallel_opener(std::string device, Clock& clock) {
  return [device = std::move(device), &clock]() -> std::unique_ptr<ParallelConnection> {
    return std::make_unique<ParallelDevice>(device, clock);
  };
}

}  // namespace vsk
