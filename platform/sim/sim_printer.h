#pragma once
// The printer device's twin for tests: a status you set, writes you can make
// stall or fail, and every byte it took.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/printer.h"

namespace vsk::sim {

struct SimPrinterState {
  int open_error = 0;                   // errno for open(), 0: opens
  std::optional<int> lp_status = 0xD8;  // selected, no error, paper, not busy; nothing: no status
  std::optional<long> take_only;        // bytes taken before every write takes none (a stall)
  std::optional<long> fail_after;       // bytes taken before writes fail with write_error
  int write_error = 5;                  // EIO
  std::string received;                 // every byte taken
  int opens = 0;
};

// A printer device on a virtual millisecond clock: waiting for room costs
// the time waited and nothing else.
class SimPrinterDevice final : public PrinterDevice {
 public:
  explicit SimPrinterDevice(SimPrinterState& state, std::string path = "/dev/usb/lp0")
      : state_(state), path_(std::move(path)) {}
  const std::string& path() const override { return path_; }
  int open() override;
  void close() override { open_ = false; }
  std::optional<int> lp_status() override { return state_.lp_status; }
  long write(std::span<const std::uint8_t> bytes) override;
  void wait_writable(int ms) override { now_ += ms; }
  std::int64_t now_ms() override { return now_; }

 private:
  SimPrinterState& state_;
  std::string path_;
  bool open_ = false;
  std::int64_t now_ = 0;
};

}  // namespace vsk::sim
