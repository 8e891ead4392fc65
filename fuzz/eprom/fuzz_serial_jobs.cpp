// A serial programmer whose every answer comes from the input: clean bytes,
// bytes with a line error, or silence, on virtual time. The burn, the blank
// check, the reads and the verify, as vsk and the editor's menus run them,
// end with a result; a read that does not succeed leaves the image as it was.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <span>

#include "eprom/eprom_sequences.h"
#include "eprom/serial_programmer.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace {

// Each answer takes two bytes of the input: how it comes (bit 7: not at all,
// bit 6: with a framing error) and its value. When the input ends the
// programmer falls silent.
class ScriptedPort final : public vsk::SerialPort {
 public:
  ScriptedPort(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void write(std::span<const std::uint8_t>) override {}
  std::optional<vsk::SerialByte> read_byte(vsk::Clock& clock, vsk::Micros deadline) override {
    if (at_ + 1 >= size_ || (data_[at_] & 0x80)) {
      at_ += 2;
      clock.wait_until(deadline);
      return std::nullopt;
    }
    const std::uint8_t how = data_[at_], value = data_[at_ + 1];
    at_ += 2;
    return vsk::SerialByte{value, static_cast<std::uint8_t>(how & 0x40 ? vsk::kLineFraming : 0)};
  }
  void discard_input() override {}

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ScriptedPort port(data + 1, size - 1);
  vsk::VirtualClock clock;
  vsk::SerialProgrammer programmer(port, clock);
  const vsk::ProgrammerAt at(programmer, "serial", "fuzz", vsk::kEpromTypes[data[0] / 6 % 3]);
  vsk::Work work(clock);
  work.begin = [](vsk::EpromStep) {};
  work.progress = [](std::size_t, std::size_t, std::uint16_t) {};
  vsk::EpromImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 31 + 7);
  const vsk::EpromImage before = image;
  vsk::EpromImage chip{};
  vsk::OperationRecord r;
  bool read = false;
  switch (data[0] % 6) {
    case 0: r = vsk::burn_eprom(at, image, work); break;
    case 1: r = vsk::read_eprom(at, image, vsk::ReadScope::whole, {}, work), read = true; break;
    case 2: r = vsk::read_eprom(at, image, vsk::ReadScope::whole, {false, false}, work), read = true; break;
    case 3: r = vsk::read_eprom(at, image, vsk::ReadScope::from_identification, {true, false}, work), read = true; break;
    case 4: r = vsk::verify_eprom(at, image, chip, true, work); break;
    default: r = vsk::blank_check_eprom(at, work); break;
  }
  if (read && !r.ok() && image != before) std::abort();
  if (!read && image != before) std::abort();  // a burn never changes what it burns
  if (r.ok() != r.reason.empty()) std::abort();
  (void)vsk::describe(r);
  return 0;
}
