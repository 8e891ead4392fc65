// A PS 852 whose status register gives the input's bits, one byte a read:
// the link test, the blank check, the burn and the read end with a result;
// a read that does not succeed leaves the image as it was.
#include <cstdint>
#include <cstdlib>

#include "eprom/eprom_jobs.h"
#include "eprom/ps852_link.h"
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
  vsk::Ps852Link link{clock};
  link.type_index = data[0] % 3;
  vsk::ps852_open(link, port);
  vsk::EpromImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const vsk::EpromImage before = image;
  vsk::JobResult r;
  switch (data[0] / 3 % 4) {
    case 0: r = vsk::ps852_burn(link, image, {}); break;
    case 1: r = vsk::ps852_read(link, image, {}); break;
    case 2: r = vsk::ps852_read(link, image, {}, vsk::VersionCheck::any_version); break;
    default: (void)vsk::ps852_link_test(link); (void)vsk::ps852_blank_check(link); break;
  }
  const bool read = data[0] / 3 % 4 == 1 || data[0] / 3 % 4 == 2;
  if ((read && r.status != vsk::JobStatus::ok && image != before) || (!read && image != before)) std::abort();
  vsk::ps852_close(link);
  (void)vsk::describe(r);
  return 0;
}
