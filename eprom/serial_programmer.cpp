#include "eprom/serial_programmer.h"

#include <algorithm>

#include "eprom/sim/serial_programmer.h"
#include "eprom/sim/sim_device.h"
#include "eprom/sim/sim_eprom.h"
#include "platform/port_error.h"
#include "platform/settings.h"

namespace vsk {
namespace {

class TtyDevice final : public SerialDevice {
 public:
  TtyDevice(const std::string& device, const WarningSink& warn) : port_(device, warn) {}
  SerialPort& port() override { return port_; }
  SerialTimeouts timeouts() const override { return {}; }
  void release() override {}

 private:
  TermiosSerialPort port_;
};

// The simulated twin: its chip loaded from the file, the model on a
// pseudo-terminal, the link on the terminal's other side.
class SimulatedDevice final : public SerialDevice {
 public:
  SimulatedDevice(const sim::SimDevice& d, const WarningSink& warn)
      : file_(sim::sim_eprom_file(d)),
        chip_(sim::load_sim_eprom(file_)),
        sim_(std::make_unique<sim::PtySerialSimulator>(chip_, d.serial, d.paced)),
        port_(std::make_unique<TermiosSerialPort>(sim_->device(), warn)),
        line_(std::make_unique<sim::LineEnd>(*port_, *sim_)) {
    if (d.timeout) {
      timeouts_.command = timeouts_.program = timeouts_.blank = *d.timeout;
      timeouts_.settle = std::min(timeouts_.settle, *d.timeout);
    }
  }
  ~SimulatedDevice() override {
    try {
      release();
    } catch (const DeviceError&) {
      // Callers that must know whether the chip file was written release it themselves.
    }
  }
  SerialPort& port() override { return *line_; }
  SerialTimeouts timeouts() const override { return timeouts_; }
  bool erase() override {
    chip_.erase();
    return true;
  }
  void release() override {
    line_.reset();
    port_.reset();
    if (!sim_) return;
    sim_->stop();
    sim_.reset();
    sim::save_sim_eprom(chip_, file_);
  }

 private:
  std::filesystem::path file_;
  sim::SimEprom chip_;
  std::unique_ptr<sim::PtySerialSimulator> sim_;
  std::unique_ptr<TermiosSerialPort> port_;
  std::unique_ptr<sim::LineEnd> line_;  // the port as the link uses it
  SerialTimeouts timeouts_;
};

CellRun run_of(const SerialReadReport& r, std::uint16_t last) {
  if (r.timeout_at) return {CellRun::Status::timeout, *r.timeout_at};
  if (r.line_error_at) return {CellRun::Status::line_error, *r.line_error_at};
  return {CellRun::Status::done, last};
}

}  // namespace

std::unique_ptr<SerialDevice> open_serial_device(const std::string& device, const WarningSink& warn) {
  if (!is_simulated_device(device)) return std::make_unique<TtyDevice>(device, warn);
  std::string error;
  const auto d = sim::parse_sim_device(device, error);
  if (!d) throw sim::BadSimOption(error);
  return std::make_unique<SimulatedDevice>(*d, warn);
}

SerialProgrammer::SerialProgrammer(std::unique_ptr<SerialDevice> device, Clock& clock)
    : device_(std::move(device)), link_{device_->port(), clock, device_->timeouts()} {}

SerialProgrammer::SerialProgrammer(SerialPort& port, Clock& clock, SerialTimeouts timeouts)
    : link_{port, clock, timeouts} {}

SerialProgrammer::~SerialProgrammer() = default;

bool SerialProgrammer::set_up(const EpromType& type, const SetUpTry& told) {
  counter_.reset();
  const Micros longest = serial_setup_limit(link_.timeouts);
  link_.on_attempt = [&told, longest](int attempt) {
    if (told) told(attempt, kSerialTypeAttempts, longest);
  };
  ready_ = serial_setup(link_, type.serial_code);
  link_.on_attempt = {};
  return ready_;
}

bool SerialProgrammer::choose_type(const EpromType& type) {
  counter_.reset();
  return serial_select_type(link_, type.serial_code);
}

bool SerialProgrammer::blank_check() {
  counter_.reset();
  return serial_blank_check(link_);
}

CellRun SerialProgrammer::program(const EpromImage& image, const CellDone& done) {
  counter_.reset();
  const SerialProgramResult r = serial_program(link_, image, done);
  switch (r.status) {
    case SerialProgramStatus::timeout: return {CellRun::Status::timeout, r.address};
    case SerialProgramStatus::mismatch: return {CellRun::Status::mismatch, r.address};
    case SerialProgramStatus::finished: break;
  }
  // The programming command of cell 0 answers nothing that tells whether
  // the cell took its byte: it is read back.
  EpromImage first{};
  const CellRun back = read(first, 0, 0, {});
  if (back.status != CellRun::Status::done) return back;
  if (first[0] != image[0]) return {CellRun::Status::mismatch, 0};
  return {CellRun::Status::done, static_cast<std::uint16_t>(kEpromSize - 1)};
}

CellRun SerialProgrammer::read(EpromImage& image, std::uint16_t first, std::uint16_t last, const CellDone& done) {
  const bool goes_on = counter_ && *counter_ + 1u == first;
  counter_.reset();
  const SerialReadReport report = goes_on ? serial_read_on(link_, image, first, last, done)
                                          : serial_read_range(link_, image, first, last, done);
  const CellRun run = run_of(report, last);
  if (!report.timeout_at) counter_ = last;
  return run;
}

bool SerialProgrammer::erase() { return device_ && device_->erase(); }

void SerialProgrammer::finish() {
  ready_ = false;
  if (device_) device_->release();
}

std::unique_ptr<Programmer> open_serial_programmer(const std::string& device, Clock& clock, const WarningSink& warn) {
  return std::make_unique<SerialProgrammer>(open_serial_device(device, warn), clock);
}

}  // namespace vsk
