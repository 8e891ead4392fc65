#include "eprom/sim/serial_programmer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/port_error.h"

namespace vsk::sim {
namespace {

// Argument bytes after each command code; nothing for a byte the
// programmer does not know (it ignores it).
std::optional<std::size_t> argument_count(std::uint8_t code) {
  switch (code) {
    case 0xB8: return 0;
    case 0x36: return 1;
    case 0x39: return 0;
    case 0xB1: return 3;
    case 0xB2: return 1;
    case 0x33: return 2;
    case 0xB4: return 0;
    default: return std::nullopt;
  }
}

bool known_type(std::uint8_t code) { return code == 4 || code == 7 || code == 20; }

}  // namespace

std::optional<SerialByte> SerialProgrammerModel::receive(std::uint8_t byte) {
  if (pending_.empty() && !argument_count(byte)) return std::nullopt;
  pending_.push_back(byte);
  if (pending_.size() < 1 + *argument_count(pending_[0])) return std::nullopt;
  auto result = execute();
  pending_.clear();
  return result;
}

std::optional<SerialByte> SerialProgrammerModel::answer(std::uint8_t value, std::uint16_t address) {
  if (faults_.silent_at && address >= *faults_.silent_at) fallen_silent_ = true;
  if (fallen_silent_) return std::nullopt;
  if (faults_.mismatch_at == address) value ^= 0x01;
  const std::uint8_t status = faults_.line_error_at == address ? kLineFraming : 0;
  return SerialByte{value, status};
}

std::optional<SerialByte> SerialProgrammerModel::execute() {
  const std::uint8_t code = pending_[0];
  commands_.push_back(code);
  if (faults_.silent || fallen_silent_) return std::nullopt;
  constexpr std::uint16_t kMask = kSimEpromSize - 1;
  switch (code) {
    case 0xB8:
      return SerialByte{0x00, 0};
    case 0x36: {
      const std::uint8_t t = pending_[1];
      if (faults_.wrong_echoes > 0) {
        --faults_.wrong_echoes;
        return SerialByte{static_cast<std::uint8_t>(t ^ 0x01), 0};
      }
      if (!known_type(t)) return SerialByte{0x00, 0};
      type_ = t;
      return SerialByte{t, 0};
    }
    case 0x39: {
      if (!faults_.blank_answers.empty()) {
        const std::uint8_t a = faults_.blank_answers.front();
        faults_.blank_answers.erase(faults_.blank_answers.begin());
        return SerialByte{a, 0};
      }
      return SerialByte{static_cast<std::uint8_t>(eprom_.blank(chip_size()) ? 0xFF : 0x00), 0};
    }
    case 0xB1:
      counter_ = 0;
      eprom_.program(counter_, pending_[3]);
      return answer(eprom_.read(counter_), counter_);
    case 0xB2:
      counter_ = (counter_ + 1) & kMask;
      eprom_.program(counter_, pending_[1]);
      return answer(eprom_.read(counter_), counter_);
    case 0x33:
      counter_ = static_cast<std::uint16_t>((pending_[1] << 8 | pending_[2]) & kMask);
      return answer(eprom_.read(counter_), counter_);
    case 0xB4: {
      counter_ = (counter_ + 1) & kMask;
      const bool garbled = faults_.garbage_at && counter_ >= *faults_.garbage_at;
      return answer(static_cast<std::uint8_t>(garbled ? ~eprom_.read(counter_) : eprom_.read(counter_)), counter_);
    }
    default:
      return std::nullopt;
  }
}

void SimSerialPort::write(std::span<const std::uint8_t> bytes) {
  for (const auto b : bytes) {
    if (auto a = model_.receive(b)) pending_.push_back(*a);
  }
}

std::optional<SerialByte> SimSerialPort::read_byte(Clock& clock, Micros deadline) {
  if (!pending_.empty()) {
    const SerialByte b = pending_.front();
    pending_.pop_front();
    return b;
  }
  const Micros start = clock.now();
  clock.wait_until(deadline);
  if (clock.now() - start > longest_wait_) longest_wait_ = clock.now() - start;
  return std::nullopt;
}

PtySerialSimulator::PtySerialSimulator(SimEprom& eprom, SerialFaults faults, bool paced)
    : model_(eprom, std::move(faults)), paced_(paced) {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    throw DeviceError(std::string("cannot start the simulated programmer: ") + std::strerror(errno));
  }
  device_ = name;
  // Raw from the start, so nothing is echoed before the link sets the line up.
  termios t{};
  ::tcgetattr(slave_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slave_, TCSANOW, &t);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  thread_ = std::thread([this] { run(); });
}

PtySerialSimulator::~PtySerialSimulator() {
  stop();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

void PtySerialSimulator::unplug() { unplug_ = true; }

void PtySerialSimulator::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::chrono::nanoseconds PtySerialSimulator::sent_at(std::chrono::nanoseconds seen) const {
  const std::chrono::nanoseconds written = Micros{written_.load()};
  const std::chrono::nanoseconds read = Micros{read_.load()};
  // No write told before the bytes were seen: they went when they came.
  if (written.count() == 0 || written > seen) return seen;
  // A link that had the last answer sent this command as long after that
  // answer came in as it took itself; how late the terminal handed the
  // answer on is not the link's.
  if (pacing_.answered.count() != 0 && read >= pacing_.answered && written >= read)
    return pacing_.tx_free + (written - read);
  return written;
}

void PtySerialSimulator::serve(const std::uint8_t* bytes, std::size_t n) {
  SystemClock clock;
  // Each byte arrives when its ten bits have crossed, and the answer starts
  // after the command's last byte. Only the answer waits, so a late wake-up
  // is not counted twice; it spins, since a sleeping thread wakes too late
  // for millisecond byte times.
  const auto sent = paced_ ? sent_at(clock.now()) : std::chrono::nanoseconds{};
  for (std::size_t i = 0; i < n; ++i) {
    if (paced_) pacing_.rx_free = std::max(pacing_.rx_free, sent) + kByteTime9600;
    const auto a = model_.receive(bytes[i]);
    if (!a) continue;
    if (paced_) {
      pacing_.tx_free = std::max(pacing_.tx_free, pacing_.rx_free) + kByteTime9600;
      const Micros until = std::chrono::ceil<Micros>(pacing_.tx_free);
      while (clock.now() < until) {
      }
      pacing_.answered = clock.now();
    }
    // A pseudo-terminal cannot carry a framing error; the byte goes as it is.
    const std::uint8_t v = a->value;
    if (::write(master_, &v, 1) != 1) return;
  }
}

void LineEnd::write(std::span<const std::uint8_t> bytes) {
  sim_.link_writes(SystemClock().now());
  port_.write(bytes);
}

std::optional<SerialByte> LineEnd::read_byte(Clock& clock, Micros deadline) {
  auto b = port_.read_byte(clock, deadline);
  if (b) sim_.link_read(SystemClock().now());
  return b;
}

void PtySerialSimulator::run() {
  std::uint8_t buf[256];
  while (!stop_) {
    if (unplug_ && master_ >= 0) {
      ::close(master_);
      master_ = -1;
    }
    if (master_ < 0) {
      ::usleep(1000);
      continue;
    }
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 5) <= 0) continue;
    const ssize_t n = ::read(master_, buf, sizeof buf);
    // EIO while no one holds the slave side open: wait for a link.
    if (n <= 0) {
      ::usleep(1000);
      continue;
    }
    serve(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace vsk::sim
