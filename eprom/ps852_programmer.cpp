#include "eprom/ps852_programmer.h"

#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/sim_device.h"
#include "eprom/sim/sim_eprom.h"
#include "platform/port_error.h"
#include "platform/settings.h"

namespace vsk {
namespace {

class PpdevDevice final : public ParallelDevice {
 public:
  explicit PpdevDevice(const std::string& device) : port_(device) {}
  ParallelPort& port() override { return port_; }
  void release() override {}

 private:
  PpdevParallelPort port_;
};

class SimulatedDevice final : public ParallelDevice {
 public:
  SimulatedDevice(const sim::SimDevice& d, Clock& clock)
      : file_(sim::sim_eprom_file(d)), chip_(sim::load_sim_eprom(file_)), model_(chip_, clock, d.ps852) {}
  ~SimulatedDevice() override {
    try {
      release();
    } catch (const DeviceError&) {
      // Callers that must know whether the chip file was written release it themselves.
    }
  }
  ParallelPort& port() override { return model_; }
  bool erase() override {
    chip_.erase();
    return true;
  }
  void release() override {
    if (released_) return;
    released_ = true;
    sim::save_sim_eprom(chip_, file_);
  }

 private:
  std::filesystem::path file_;
  sim::SimEprom chip_;
  sim::Ps852Model model_;
  bool released_ = false;
};

}  // namespace

std::unique_ptr<ParallelDevice> open_parallel_device(const std::string& device, Clock& clock) {
  if (!is_simulated_device(device)) return std::make_unique<PpdevDevice>(device);
  std::string error;
  const auto d = sim::parse_sim_device(device, error);
  if (!d) throw sim::BadSimOption(error);
  return std::make_unique<SimulatedDevice>(*d, clock);
}

Ps852Programmer::Ps852Programmer(std::unique_ptr<ParallelDevice> device, Clock& clock)
    : device_(std::move(device)), port_(device_->port()), link_{clock} {}

Ps852Programmer::Ps852Programmer(ParallelPort& port, Clock& clock) : port_(port), link_{clock} {}

Ps852Programmer::~Ps852Programmer() {
  try {
    finish();
  } catch (const DeviceError&) {
    // Callers that must know whether the device let go call finish() themselves.
  }
}

bool Ps852Programmer::set_up(const EpromType& type, const SetUpTry&) {
  link_.type_index = type.ps852_index;
  ps852_close(link_);
  ps852_open(link_, port_);
  ps852_all_off(link_);
  ready_ = ps852_link_test(link_) == 0;
  return ready_;
}

bool Ps852Programmer::choose_type(const EpromType& type) {
  link_.type_index = type.ps852_index;
  return true;
}

bool Ps852Programmer::blank_check() { return ps852_blank_check(link_) == 0; }

CellRun Ps852Programmer::program(const EpromImage& image, const CellDone& done) {
  ps852_idle(link_);
  const std::uint16_t last = link_.type().last_address;
  for (std::uint32_t a = 0; a <= last; ++a) {
    const auto address = static_cast<std::uint16_t>(a);
    const std::uint8_t back = ps852_program_byte(link_, address, image[address]);
    if (done) done(address);
    if (back != image[address]) return {CellRun::Status::mismatch, address};
  }
  return {CellRun::Status::done, last};
}

CellRun Ps852Programmer::read(EpromImage& image, std::uint16_t first, std::uint16_t last, const CellDone& done) {
  for (std::uint32_t a = first; a <= last; ++a) {
    const auto address = static_cast<std::uint16_t>(a);
    image.at(address) = ps852_read_byte(link_, address);
    if (done) done(address);
  }
  return {CellRun::Status::done, last};
}

void Ps852Programmer::rest() {
  if (link_.port != nullptr) ps852_all_off(link_);
}

bool Ps852Programmer::erase() { return device_ && device_->erase(); }

void Ps852Programmer::finish() {
  if (link_.port != nullptr) {
    ps852_all_off(link_);
    ps852_close(link_);
  }
  ready_ = false;
  if (device_) device_->release();
}

std::unique_ptr<Programmer> open_ps852_programmer(const std::string& device, Clock& clock) {
  return std::make_unique<Ps852Programmer>(open_parallel_device(device, clock), clock);
}

}  // namespace vsk
