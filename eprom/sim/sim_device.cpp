#include "eprom/sim/sim_device.h"

#include <charconv>

#include "platform/port_error.h"
#include "platform/settings.h"
#include "platform/user_folders.h"

namespace vsk::sim {
namespace {

// A number 0..max, decimal or 0x hexadecimal; nothing for any other text,
// and for one out of range.
std::optional<long> parse_number(std::string_view v, long max) {
  int base = 10;
  if (v.starts_with("0x") || v.starts_with("0X")) {
    v.remove_prefix(2);
    base = 16;
  }
  long n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
  if (ec != std::errc() || end != v.data() + v.size() || v.empty() || n < 0 || n > max) return std::nullopt;
  return n;
}

bool is_number_key(std::string_view key) {
  for (std::string_view k : {"timeout", "access-cost", "wrong-echo", "silent-at", "mismatch-at", "garbage-at"})
    if (key == k) return true;
  return false;
}

long max_of(std::string_view key) {
  if (key == "timeout") return kMaxSimTimeoutMs;
  if (key == "access-cost") return kMaxSimAccessCostUs;
  if (key == "wrong-echo") return kMaxSimWrongEchoes;
  return kMaxSimAddress;
}

// Applies one option; false when it is unknown or its value bad.
bool apply(SimDevice& d, std::string_view key, std::optional<std::string_view> value) {
  if (!value) {
    if (key == "paced") return d.paced = true;
    if (key == "silent") return d.serial.silent = true;
    if (key == "dead-low") return (d.ps852.dead = DeadLink::stuck_low), true;
    if (key == "dead-high") return (d.ps852.dead = DeadLink::stuck_high), true;
    return false;
  }
  if (key == "eprom") {
    if (value->empty()) return false;
    d.eprom_file = std::string(*value);
    return true;
  }
  const auto n = parse_number(*value, max_of(key));
  if (!n) return false;
  if (key == "timeout") d.timeout = Micros{*n * 1000};
  else if (key == "access-cost") d.ps852.access_cost = Micros{*n};
  else if (key == "wrong-echo") d.serial.wrong_echoes = static_cast<int>(*n);
  else if (key == "silent-at") d.serial.silent_at = static_cast<std::uint16_t>(*n);
  else if (key == "mismatch-at") d.serial.mismatch_at = static_cast<std::uint16_t>(*n);
  else if (key == "garbage-at") d.serial.garbage_at = static_cast<std::uint16_t>(*n);
  else return false;
  return true;
}

}  // namespace

std::filesystem::path default_sim_eprom_file() {
  const UserFolderPath state = make_user_folder(UserFolder::state);
  if (!state.ok())
    throw DeviceError("the simulated EPROM has no file: " + state.error + "; name one with sim:eprom=PATH");
  return state.path / kDefaultSimEpromFile;
}

std::optional<SimDevice> parse_sim_device(std::string_view name, std::string& error) {
  if (!is_simulated_device(name)) {
    error = "not a simulated device: " + std::string(name);
    return std::nullopt;
  }
  SimDevice d;
  std::string_view rest = name.size() > 3 ? name.substr(4) : std::string_view{};
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (item.empty()) continue;
    const auto eq = item.find('=');
    const std::string_view key = item.substr(0, eq);
    std::optional<std::string_view> value;
    if (eq != std::string_view::npos) value = item.substr(eq + 1);
    if (key == "line-error-at") {
      error = "simulator option '" + std::string(item) + "' in " + std::string(name) +
              " is not taken: the simulated programmer's pseudo-terminal cannot carry a line error";
      return std::nullopt;
    }
    if (!apply(d, key, value)) {
      error = "bad simulator option '" + std::string(item) + "' in " + std::string(name);
      if (is_number_key(key)) error += " (" + std::string(key) + " takes a number 0 to " + std::to_string(max_of(key)) + ")";
      return std::nullopt;
    }
  }
  return d;
}

std::filesystem::path sim_eprom_file(const SimDevice& device) {
  return device.eprom_file.empty() ? default_sim_eprom_file() : device.eprom_file;
}

}  // namespace vsk::sim
