#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/port_error.h"

namespace vsk {
namespace {

std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

PrintResult failed(PrintFailure f, const std::string& target, int error = 0) {
  PrintResult r;
  r.failure = f;
  r.target = target;
  r.error = error;
  return r;
}

}  // namespace

std::uint8_t printer_bits_from_lp_status(int lp_status) {
  std::uint8_t bits = 0;
  if ((lp_status & LP_PSELECD) == 0) bits |= printer_bits::kTimeout;
  if ((lp_status & LP_PERRORP) == 0) bits |= printer_bits::kIoError;
  if ((lp_status & LP_POUTPA) != 0) bits |= printer_bits::kOutOfPaper;
  return bits;
}

namespace {

std::string limit_text(std::int64_t ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

std::string describe(const PrintResult& r) {
  const std::string why = r.error != 0 ? std::string(": ") + std::strerror(r.error) : std::string();
  switch (r.failure) {
    case PrintFailure::none: return "printed on " + r.target;
    case PrintFailure::open_failed: return "cannot open " + r.target + why;
    case PrintFailure::write_failed: return "writing to " + r.target + " failed" + why;
    case PrintFailure::stalled: return r.target + " took no data for " + limit_text(r.limit_ms);
    case PrintFailure::did_not_end:
      return r.target + " did not end within " + limit_text(r.limit_ms) + " of the last page and was stopped";
    case PrintFailure::not_a_file: return r.target + " is " + r.kind + ", not a regular file";
    case PrintFailure::not_started: return "cannot start " + r.target + why;
    case PrintFailure::spooler_failed: {
      std::string text = r.exit_status > 128 ? r.target + " ended on signal " + std::to_string(r.exit_status - 128)
                                             : r.target + " failed with exit status " + std::to_string(r.exit_status);
      if (!r.output.empty()) text += ": " + r.output;
      return text;
    }
  }
  return "printing failed";
}

int FdPrinterDevice::open() {
  close();
  // Non-blocking, so that a printer that stops taking data cannot hang the
  // program; the lp driver then also skips its own status test on open.
  // Appending leaves a regular file named by mistake whole.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return fd_ < 0 ? errno : 0;
}

void FdPrinterDevice::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<int> FdPrinterDevice::lp_status() {
  int status = 0;
  if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return std::nullopt;
  return status;
}

long FdPrinterDevice::write(std::span<const std::uint8_t> bytes) {
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -errno;
  }
}

void FdPrinterDevice::wait_writable(int ms) {
  pollfd p{fd_, POLLOUT, 0};
  // The lp driver has no poll of its own and reports room at once: the
  // sleep keeps the retry loop from spinning then.
  if (::poll(&p, 1, ms) > 0) ::usleep(10'000);
}

std::int64_t FdPrinterDevice::now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

PrinterStatus DevicePrinter::status() {
  if (const int err = device_->open(); err != 0) {
    return {printer_bits::kIoError, open_error_message("printer", device_->path(), err)};
  }
  const auto lp = device_->lp_status();
  device_->close();
  // A device without a printer status (a plain character device) is taken
  // as ready; its writes are still checked.
  return {lp ? printer_bits_from_lp_status(*lp) : std::uint8_t{0}, {}};
}

PrintResult DevicePrinter::print(std::string_view text) {
  const std::string& target = device_->path();
  if (const int err = device_->open(); err != 0) return failed(PrintFailure::open_failed, target, err);
  auto bytes = as_bytes(text);
  std::int64_t last_progress = device_->now_ms();
  PrintResult result;
  result.target = target;
  while (!bytes.empty()) {
    const long n = device_->write(bytes);
    if (n < 0) {
      result = failed(PrintFailure::write_failed, target, static_cast<int>(-n));
      break;
    }
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
      last_progress = device_->now_ms();
      continue;
    }
    if (device_->now_ms() - last_progress >= kPrinterStallMs) {
      result = failed(PrintFailure::stalled, target);
      result.limit_ms = kPrinterStallMs;
      break;
    }
    device_->wait_writable(100);
  }
  device_->close();
  return result;
}

std::vector<std::string> spooler_arguments(const std::string& program, const std::string& queue) {
  std::vector<std::string> args{program, "-o", "raw"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  return args;
}

std::unique_ptr<Printer> make_printer(const PrinterSetting& setting) {
  switch (setting.kind) {
    case PrinterKind::device:
      return std::make_unique<DevicePrinter>(std::make_unique<FdPrinterDevice>(setting.target));
    case PrinterKind::file: return std::make_unique<FilePrinter>(setting.target);
    case PrinterKind::spooler: break;
  }
  return std::make_unique<SpoolerPrinter>(setting.target);
}

}  // namespace vsk
