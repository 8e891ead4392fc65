// A PS 852 whose status register gives the input's bits, one byte a read:
// the link test, the blank check, the burn and the reads end with a result;
// a read that does not succeed leaves the image as it was, and the control
// register is given back at the end.
#include <cstdint>
#include <cstdlib>

#include "eprom/eprom_sequences.h"
#include "eprom/ps852_programmer.h"
#include "platform/clock.h"
#include "platform/parallel_port.h"

namespace {

class ScriptedPort final : public vsk::ParallelPort {
 public:
  ScriptedPort(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void write_data(std::uint8_t) override {}
  std::uint8_t read_status() override { return at_ < size_ ? data_[at_++] : 0x00; }
  std::uint8_t read_control() override { return control_; }
  void write_control(std::uint8_t value) override { control_ = value; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::uint8_t control_ = 0x0C;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ScriptedPort port(data + 1, size - 1);
  vsk::VirtualClock clock;
  vsk::Ps852Programmer programmer(port, clock);
  const vsk::ProgrammerAt at(programmer, "ps852", "fuzz", vsk::kEpromTypes[data[0] % 3]);
  const vsk::Work work(clock);
  vsk::EpromImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const vsk::EpromImage before = image;
  vsk::OperationRecord r;
  const int job = data[0] / 3 % 4;
  switch (job) {
    case 0: r = vsk::burn_eprom(at, image, work); break;
    case 1: r = vsk::read_eprom(at, image, vsk::ReadScope::whole, {}, work); break;
    case 2: r = vsk::read_eprom(at, image, vsk::ReadScope::whole, {false, false}, work); break;
    default: r = vsk::blank_check_eprom(at, work); break;
  }
  const bool read = job == 1 || job == 2;
  if ((read && !r.ok() && image != before) || (!read && image != before)) std::abort();
  if (r.ok() != r.reason.empty()) std::abort();
  programmer.finish();
  if (port.read_control() != 0x0C) std::abort();  // the control register given back
  (void)vsk::describe(r);
  return 0;
}
