#pragma once
// Where printed pages go: a printer device written directly, the system
// spooler, or a file. Bytes pass unchanged (code page 437 box characters,
// printer commands); every write is checked.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"

namespace vsk {

// Status bits of the PC printer service, tested in this order.
namespace printer_bits {
inline constexpr std::uint8_t kTimeout = 0x01;
inline constexpr std::uint8_t kIoError = 0x08;
inline constexpr std::uint8_t kOutOfPaper = 0x20;
}  // namespace printer_bits

// The bits from a Linux LPGETSTATUS word: a printer that is not selected
// (offline) counts as time-out, the ERROR line (active low) as I/O error,
// paper end as out of paper.
std::uint8_t printer_bits_from_lp_status(int lp_status);

struct PrinterStatus {
  std::uint8_t bits = 0;  // 0: ready
  std::string reason;     // why the status could not be read, when it could not (UTF-8)
};

enum class PrintFailure {
  none,
  open_failed,    // the device or file could not be opened
  write_failed,   // a write was refused or fell short
  stalled,        // the printer took nothing for too long
  not_started,    // the spooler could not be started
  spooler_failed, // the spooler exited non-zero or on a signal
  did_not_end,    // the spooler took the pages but did not end in time, and was stopped
  not_a_file      // the file kind named a named pipe, a device or a socket
};

struct [[nodiscard]] PrintResult {
  PrintFailure failure = PrintFailure::none;
  std::string target;  // device, file or spooler command
  int error = 0;       // errno where one applies
  int exit_status = 0; // spooler_failed: its exit status, or 128 + signal
  std::string output;  // spooler_failed: what it said on stderr (trimmed)
  std::string kind;    // not_a_file: what the path is ("a named pipe")
  std::int64_t limit_ms = 0;  // stalled, did_not_end: the limit that passed
  bool ok() const { return failure == PrintFailure::none; }
};

// What failed, for which printer, and why, in plain English.
std::string describe(const PrintResult& result);

class Printer {
 public:
  virtual ~Printer() = default;
  // Before printing. The spooler and a file are always ready.
  virtual PrinterStatus status() = 0;
  // Sends the bytes once; nothing is retried.
  virtual PrintResult print(std::string_view bytes) = 0;
};

// What the device kind needs of a printer device; the real one works on a
// file descriptor, the twin (platform/sim) has a status you can set.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual const std::string& path() const = 0;
  // 0 or an errno value.
  virtual int open() = 0;
  virtual void close() = 0;
  // The LPGETSTATUS word; nothing when the device has none (not a printer).
  virtual std::optional<int> lp_status() = 0;
  // Bytes taken (0 when none could be taken now), or -errno.
  virtual long write(std::span<const std::uint8_t> bytes) = 0;
  // Waits up to `ms` for room for output.
  virtual void wait_writable(int ms) = 0;
  // Milliseconds, monotonic (for the stall limit).
  virtual std::int64_t now_ms() = 0;
};

// A printer device such as /dev/usb/lp0 or /dev/lp0.
class FdPrinterDevice final : public PrinterDevice {
 public:
  explicit FdPrinterDevice(std::string path) : path_(std::move(path)) {}
  ~FdPrinterDevice() override { close(); }
  FdPrinterDevice(const FdPrinterDevice&) = delete;
  FdPrinterDevice& operator=(const FdPrinterDevice&) = delete;

  const std::string& path() const override { return path_; }
  int open() override;
  void close() override;
  std::optional<int> lp_status() override;
  long write(std::span<const std::uint8_t> bytes) override;
  void wait_writable(int ms) override;
  std::int64_t now_ms() override;

 private:
  std::string path_;
  int fd_ = -1;
};

// How long a device or the spooler may take no data (and the spooler may
// take to end after the pages) before the print counts as failed.
inline constexpr std::int64_t kPrinterStallMs = 30'000;

class DevicePrinter final : public Printer {
 public:
  explicit DevicePrinter(std::unique_ptr<PrinterDevice> device) : device_(std::move(device)) {}
  PrinterStatus status() override;
  PrintResult print(std::string_view bytes) override;

 private:
  std::unique_ptr<PrinterDevice> device_;
};

// The spooler's command: `lp -o raw`, with `-d QUEUE` for a named queue. The
// raw option keeps the spooler's filters away from the bytes.
std::vector<std::string> spooler_arguments(const std::string& program, const std::string& queue);

// The pages go to the spooler's standard input; its standard output is
// dropped (it would land on the screen), its standard error kept for the
// reason of a failure. Started without a shell, in a process group of its
// own. A spooler that takes no data for `limit_ms`, or has not ended
// `limit_ms` after the last page, is stopped with what it started: the
// program waits for no command without end.
class SpoolerPrinter final : public Printer {
 public:
  explicit SpoolerPrinter(std::string queue, std::string program = "lp", std::int64_t limit_ms = kPrinterStallMs)
      : queue_(std::move(queue)), program_(std::move(program)), limit_ms_(limit_ms) {}
  PrinterStatus status() override { return {}; }
  PrintResult print(std::string_view bytes) override;

 private:
  std::string queue_;
  std::string program_;
  std::int64_t limit_ms_;
};

// Appends the pages to a regular file. The file is opened without blocking
// and anything else (a named pipe nobody reads, a device) is refused.
class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  PrinterStatus status() override { return {}; }
  PrintResult print(std::string_view bytes) override;

 private:
  std::string path_;
};

// The printer the setting names.
std::unique_ptr<Printer> make_printer(const PrinterSetting& setting);

}  // namespace vsk
