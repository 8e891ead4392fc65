#pragma once
// "sim" as a device name: the simulated programmer, with options after a
// colon, separated by commas:
//   eprom=PATH        the chip's file (default: sim-eprom.bin in the user's
//                     state folder, see sim_eprom_file)
//   timeout=MS        every command time-out MS milliseconds (serial)
//   paced             bytes take their wire time at 9600 baud (serial)
//   silent, wrong-echo=N, silent-at=ADDR, mismatch-at=ADDR,
//   garbage-at=ADDR                                  faults (serial)
//   dead-low, dead-high, access-cost=US              PS 852
// Addresses in decimal or 0x hexadecimal. The fault options are for tests.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "platform/port_error.h"

namespace vsk::sim {

inline constexpr std::string_view kDefaultSimEpromFile = "sim-eprom.bin";

// Where the simulated chip is kept when the device name names no file:
// kDefaultSimEpromFile in the user's state folder, which is made when
// missing, so that a burn and a later read from any folder see the same
// chip. Throws DeviceError when no state folder can be named or made.
std::filesystem::path default_sim_eprom_file();

struct SimDevice {
  std::filesystem::path eprom_file;  // empty: default_sim_eprom_file()
  std::optional<Micros> timeout;
  bool paced = false;
  SerialFaults serial;
  Ps852Options ps852;
};

// Bounds of the numbers: far beyond any use, and within what the time
// arithmetic holds.
inline constexpr long kMaxSimTimeoutMs = 3'600'000;   // an hour
inline constexpr long kMaxSimAccessCostUs = 1'000'000;  // a second per port access
inline constexpr long kMaxSimWrongEchoes = 1000;
inline constexpr long kMaxSimAddress = 0xFFFF;

// Thrown by the programmer openers for a device name parse_sim_device refuses.
struct BadSimOption : DeviceError {
  using DeviceError::DeviceError;
};

// Nothing and `error` set for an unknown option or a bad value, and for
// line-error-at: the simulator's pseudo-terminal cannot carry a line error.
std::optional<SimDevice> parse_sim_device(std::string_view name, std::string& error);

// The chip's file: the one eprom=PATH names, else kDefaultSimEpromFile in the
// user's state folder, which is made when missing, so that a burn and a later
// read from any folder see the same chip. Throws DeviceError when no state
// folder can be named or made.
std::filesystem::path sim_eprom_file(const SimDevice& device);

}  // namespace vsk::sim
