// The floor of a paced `vsk burn` and `vsk read` on the serial programmer:
// the wire time at 9600 baud 8N1 of every byte their exchanges send, one
// after another on the half-duplex line (ten bits a byte), and the set-up's
// pauses. The burn and read sequences of vsk run on the model in this
// thread over a port that counts the bytes, on a clock that moves only by
// the pauses. Prints "burn SECONDS EXCHANGES" and "read SECONDS EXCHANGES"
// (the commands written) for the image of the file given, a whole radio
// image as vsk burns it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eprom/eprom_sequences.h"
#include "eprom/serial_programmer.h"
#include "eprom/sim/serial_programmer.h"

namespace vsk {
namespace {

class CountingPort final : public SerialPort {
 public:
  explicit CountingPort(SerialPort& inner) : inner_(inner) {}
  void write(std::span<const std::uint8_t> bytes) override {
    bytes_ += bytes.size();
    ++writes_;
    inner_.write(bytes);
  }
  std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) override {
    auto b = inner_.read_byte(clock, deadline);
    if (b) ++bytes_;
    return b;
  }
  void discard_input() override { inner_.discard_input(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t writes() const { return writes_; }

 private:
  SerialPort& inner_;
  std::size_t bytes_ = 0;
  std::size_t writes_ = 0;
};

struct Floor {
  double seconds = 0;
  std::size_t exchanges = 0;  // commands written
};

// Runs `operation` on the model of `chip`; its floor.
template <class Operation>
Floor floor_of(sim::SimEprom& chip, Operation&& operation) {
  sim::SerialProgrammerModel model(chip);
  sim::SimSerialPort line(model);
  CountingPort port(line);
  VirtualClock clock;
  SerialProgrammer programmer(port, clock);
  const OperationRecord r = operation(ProgrammerAt(programmer, "serial", "floor", kEpromTypes[0]), Work(clock));
  if (!r.ok()) {
    std::fprintf(stderr, "bench_paced_floor: %s\n", r.reason.c_str());
    std::exit(1);
  }
  constexpr double kByteSeconds = 10.0 / 9600.0;
  return {std::chrono::duration<double>(clock.now()).count() + static_cast<double>(port.bytes()) * kByteSeconds,
          port.writes()};
}

}  // namespace
}  // namespace vsk

int main(int argc, char** argv) {
  using namespace vsk;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_paced_floor IMAGE.bin\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != kEpromSize) {
    std::fprintf(stderr, "bench_paced_floor: %s is no 4096-byte image\n", argv[1]);
    return 2;
  }
  EpromImage image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());
  sim::SimEprom chip;
  const Floor burn = floor_of(chip, [&](const ProgrammerAt& at, const Work& work) {
    return burn_eprom(at, image, work);
  });
  EpromImage back{};
  const Floor read = floor_of(chip, [&](const ProgrammerAt& at, const Work& work) {
    return read_eprom(at, back, ReadScope::whole, {}, work);
  });
  std::printf("burn %.6f %zu\nread %.6f %zu\n", burn.seconds, burn.exchanges, read.seconds, read.exchanges);
  return 0;
}
