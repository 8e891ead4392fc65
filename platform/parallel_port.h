#pragma once
// Register access to a PC printer port: data (base), status (base + 1) and
// control (base + 2), with the PC register semantics. Status bit 5 (0x20) is
// the paper-end input, read as it stands on the pin (no inversion).
#include <cstdint>
#include <string>

namespace vsk {

class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  virtual void write_data(std::uint8_t value) = 0;
  virtual std::uint8_t read_status() = 0;
  virtual std::uint8_t read_control() = 0;
  virtual void write_control(std::uint8_t value) = 0;
};

// Linux ppdev (/dev/parportN), claimed exclusively while open.
class PpdevParallelPort final : public ParallelPort {
 public:
  // Throws PortError naming the device and the remedy.
  explicit PpdevParallelPort(const std::string& device);
  ~PpdevParallelPort() override;
  PpdevParallelPort(const PpdevParallelPort&) = delete;
  PpdevParallelPort& operator=(const PpdevParallelPort&) = delete;

  void write_data(std::uint8_t value) override;
  std::uint8_t read_status() override;
  std::uint8_t read_control() override;
  void write_control(std::uint8_t value) override;

 private:
  void ioctl_or_throw(unsigned long request, void* arg, const char* what);

  std::string device_;
  int fd_ = -1;
};

}  // namespace vsk
