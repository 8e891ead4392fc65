#pragma once
// Which programmer a command-line job runs on, and running it there: the
// kind from the command line or the setup record, the device from the command
// line or the settings, the EPROM type.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "eprom/eprom_jobs.h"
#include "model/working_data.h"
#include "platform/serial_port.h"
#include "platform/settings.h"

namespace vsk {

struct ProgrammerChoice {
  bool ps852 = false;  // else a serial programmer (PGS 49, PROM 1000)
  std::string device;  // a device path, or "sim[:options]"
  EpromTypeChoice type = kEpromTypes[0];
};

// `kind` is "serial", "ps852" or empty (then the setup record decides: kind
// word 1 is the PS 852); an empty `port` takes the device of the settings.
ProgrammerChoice choose_programmer(std::string_view kind, std::string_view port, const EpromTypeChoice& type,
                                   const SetupRecord& setup, const Settings& settings);

// "2732 on the serial programmer at /dev/ttyUSB0".
std::string programmer_label(const ProgrammerChoice& choice);

using SerialJob = std::function<JobResult(SerialLink&, std::uint8_t type_code, const JobProgress&)>;
using Ps852Job = std::function<JobResult(Ps852Link&, const JobProgress&)>;

struct ProgrammerRun {
  // bad_name: a simulator option that is not known or out of range; failed:
  // the simulated chip's file.
  enum class Device { opened, unreachable, bad_name, failed } device = Device::opened;
  std::string device_error;  // why the device could not be used
  JobResult result;          // the job's, when the device opened
  bool ok() const { return device == Device::opened && result.status == JobStatus::ok; }
};

// Erases the chip of the simulated programmer `device` ("sim[:options]"):
// every cell 0xFF, as UV light erases a real EPROM. Returns the chip's file;
// std::runtime_error for a bad simulator option or a file that cannot be
// written. A real programmer cannot erase; callers refuse it before.
std::filesystem::path erase_simulated_eprom(const std::string& device);

// Opens the chosen programmer, runs the job of its kind and releases it.
ProgrammerRun run_on_programmer(const ProgrammerChoice& choice, const SerialJob& serial, const Ps852Job& ps852,
                                const JobProgress& progress, const WarningSink& warn);

}  // namespace vsk
