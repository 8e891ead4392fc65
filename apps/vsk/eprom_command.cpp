#include "apps/vsk/eprom_command.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/parameter_file.h"
#include "eprom/programmer_device.h"
#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "formats/intel_hex.h"
#include "formats/param_json.h"
#include "image/image_build.h"
#include "model/cp437.h"
#include "model/working_data.h"
#include "platform/local_date.h"
#include "platform/port_error.h"
#include "platform/settings.h"

namespace vsk::cli {
namespace {

constexpr std::size_t kSetupSize = 16;
constexpr std::size_t kSetupProgrammerKind = 14;

std::string lower_extension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

[[noreturn]] void file_error(const std::filesystem::path& file, const std::string& reason) {
  throw CommandFailure(kExitUsage, file.string() + ": " + reason);
}

// The programmer kind word of setup.vsk (current directory, then the data
// directory); nothing without a readable record.
std::optional<int> setup_programmer_kind() {
  for (const auto& dir : {std::filesystem::path("."), std::filesystem::path(VASKOR_DATA_DIR)}) {
    std::ifstream in(dir / "setup.vsk", std::ios::binary);
    std::array<unsigned char, kSetupSize> rec{};
    if (!in || !in.read(reinterpret_cast<char*>(rec.data()), rec.size())) continue;
    return rec[kSetupProgrammerKind] | rec[kSetupProgrammerKind + 1] << 8;
  }
  return std::nullopt;
}

bool use_ps852(const ProgrammerOptions& options) {
  if (!options.programmer.empty()) return options.programmer == "ps852";
  return setup_programmer_kind() == 1;
}

Settings settings() {
  std::vector<std::string> errors;
  Settings s = load_settings(find_settings_file(), errors);
  for (const auto& e : errors) std::cerr << "vsk: " << cp437_to_utf8(e) << '\n';
  return s;
}

std::string device_for(const ProgrammerOptions& options, bool ps852) {
  if (!options.port.empty()) return options.port;
  const Settings s = settings();
  return ps852 ? s.parallel_device : s.serial_device;
}

std::string clock_text(std::chrono::seconds s) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s.count() / 60),
                static_cast<long long>(s.count() % 60));
  return buf;
}

// One line that updates on a terminal; nothing when stdout is not one.
class ProgressLine {
 public:
  explicit ProgressLine(std::string verb) : verb_(std::move(verb)), on_(::isatty(STDOUT_FILENO) == 1) {}
  ~ProgressLine() { end(); }

  void update(std::size_t done, std::size_t total, std::uint16_t address) {
    if (!on_ || total == 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (done != total && now - shown_ < std::chrono::milliseconds(100)) return;
    shown_ = now;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_);
    const auto remaining = done == 0 ? std::chrono::seconds(0)
                                     : std::chrono::duration_cast<std::chrono::seconds>(
                                           (now - start_) * static_cast<long>(total - done) / static_cast<long>(done));
    char line[160];
    std::snprintf(line, sizeof line, "\r%s address %03x  %3zu%%  elapsed %s  remaining %s ", verb_.c_str(),
                  address, done * 100 / total, clock_text(elapsed).c_str(), clock_text(remaining).c_str());
    std::cout << line << std::flush;
    drawn_ = true;
  }

  void end() {
    if (drawn_) std::cout << '\n' << std::flush;
    drawn_ = false;
  }

 private:
  std::string verb_;
  bool on_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_{};
};

int exit_status(JobStatus status) {
  switch (status) {
    case JobStatus::ok: return kExitOk;
    case JobStatus::not_ready: return kExitNotReady;
    case JobStatus::not_blank: return kExitNotBlank;
    case JobStatus::timeout: return kExitTimeout;
    case JobStatus::mismatch: return kExitMismatch;
    case JobStatus::refused: return kExitRefused;
  }
  return kExitFailure;
}

EpromImage converted(WorkingData& data, const std::filesystem::path& file) {
  CollectingFeedback feedback;
  if (!convert_to_eprom_format(data, DataFolders{}, feedback).ok()) {
    file_error(file, feedback.last_message.empty() ? "cannot be converted" : feedback.last_message);
  }
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return image;
}

EpromImage raw_image(const std::filesystem::path& file, const std::string& bytes) {
  if (bytes.size() != kEpromSize) {
    file_error(file, "not a " + std::to_string(kEpromSize) + "-byte EPROM image (" + std::to_string(bytes.size()) +
                         " bytes)");
  }
  EpromImage image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return image;
}

}  // namespace

std::string eprom_exit_help() {
  return "Exit status: 0 done, 2 bad command line or file, 3 programmer not reachable or not\n"
         "answering (link test failed), 4 EPROM not blank, 5 time-out (the address is named),\n"
         "6 EPROM reads back wrong (the address is named), 7 EPROM holds no known software\n"
         "version, 8 verify found differences.\n"
         "Device \"sim\" is the simulated programmer; its EPROM is kept in .sim-eprom.bin in the\n"
         "current folder, or in PATH with \"sim:eprom=PATH\". Further options, joined by commas,\n"
         "are for tests: timeout=MS, paced, silent, wrong-echo=N, silent-at=ADDR, mismatch-at=ADDR,\n"
         "line-error-at=ADDR (serial); dead-low, dead-high, access-cost=US (PS 852).";
}

void add_programmer_options(CLI::App& command, ProgrammerOptions& options) {
  command.add_option("--programmer", options.programmer,
                     "serial (PGS 49, PROM 1000) or ps852; default from setup.vsk")
      ->check(CLI::IsMember({"serial", "ps852"}));
  command.add_option("--port", options.port,
                     "Device, e.g. /dev/ttyUSB0, /dev/parport0 or sim; default from vaskor.conf");
  command.add_option("--type", options.type, "EPROM type: 2732, 2732A or 2764")
      ->check([](const std::string& t) { return parse_eprom_type(t) ? "" : "expected 2732, 2732A or 2764"; })
      ->capture_default_str();
  command.footer(eprom_exit_help());
}

std::string programmer_label(const ProgrammerOptions& options) {
  const bool ps852 = use_ps852(options);
  std::string type(parse_eprom_type(options.type)->name);
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return type + " on the " + (ps852 ? "PS 852" : "serial programmer") + " at " + device_for(options, ps852);
}

void run_on_programmer(const ProgrammerOptions& options, const std::string& verb, const SerialJob& serial,
                       const Ps852Job& ps852) {
  const auto type = parse_eprom_type(options.type);
  if (!type) throw CommandFailure(kExitUsage, "unknown EPROM type " + options.type);
  const bool parallel = use_ps852(options);
  const std::string device = device_for(options, parallel);
  JobResult result;
  try {
    ProgressLine line(verb);
    const JobProgress progress = [&](std::size_t done, std::size_t total, std::uint16_t a) {
      line.update(done, total, a);
    };
    if (parallel) {
      Ps852Programmer p(device, type->ps852_index);
      result = ps852(p.link(), progress);
      p.finish();
    } else {
      SerialProgrammer p(device, [](const std::string& w) { std::cerr << "vsk: " << w << '\n'; });
      result = serial(p.link(), type->serial_code, progress);
      p.finish();
    }
  } catch (const PortError& e) {
    throw CommandFailure(kExitNotReady, e.what());
  }
  if (result.status != JobStatus::ok) throw CommandFailure(exit_status(result.status), describe(result));
}

EpromImage image_for_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) file_error(file, "no such file");
  const std::string ext = lower_extension(file);
  std::string bytes;
  try {
    bytes = read_whole_file(file);
  } catch (const CommandError& e) {
    throw CommandFailure(kExitUsage, e.what());
  }
  if (ext == ".bin") return raw_image(file, bytes);
  if (ext == ".int" || ext == ".hex") {
    std::string reason;
    std::vector<std::uint8_t> image;
    try {
      image = parse_intel_hex(bytes, reason);
    } catch (const std::exception& e) {
      file_error(file, e.what());
    }
    if (image.empty()) file_error(file, reason.empty() ? "no Intel HEX data" : reason);
    image.resize(kEpromSize, 0xFF);  // bytes no record covers are erased cells
    return raw_image(file, std::string(image.begin(), image.end()));
  }
  WorkingData data;
  reset_parameters(data, local_today());
  if (ext == ".json") {
    try {
      read_param_json(bytes, data);
    } catch (const std::exception& e) {
      file_error(file, e.what());
    }
    return converted(data, file);
  }
  CollectingFeedback feedback;
  if (read_data_file(file, data, feedback) != 0) {
    file_error(file, feedback.last_message.empty() ? "not a data file" : feedback.last_message);
  }
  decode_image(data, feedback);
  return converted(data, file);
}

}  // namespace vsk::cli
