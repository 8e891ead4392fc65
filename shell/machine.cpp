#include "shell/machine.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <chrono>
#include <string>

#include "platform/file_read.h"

namespace vsk {

double measure_loop_speed_factor() {
  // A tenth of the 100000 counts, its time scaled by ten: the same factor
  // for a tenth of the start-up time (the clock is finer than the loop).
  constexpr std::uint32_t kCounts = 10000;
  auto start = std::chrono::steady_clock::now();
  volatile std::uint32_t counter = 0;
  while (counter < kCounts) counter = counter + 1;
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return std::max(elapsed.count() * (100000.0 / kCounts) / 760.0, 1e-9);
}

std::optional<std::uint64_t> parse_mem_available(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  auto at = meminfo.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  auto rest = meminfo.substr(at + kKey.size());
  auto digits = rest.find_first_not_of(" \t");
  if (digits == std::string_view::npos) return std::nullopt;
  rest = rest.substr(digits);
  std::uint64_t kib = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kib);
  if (ec != std::errc{} || end == rest.data()) return std::nullopt;
  if (kib > UINT64_MAX / 1024) return std::nullopt;  // no machine has that much
  return kib * 1024;
}

std::optional<std::uint64_t> free_memory_bytes() {
  std::string meminfo;
  if (read_file("/proc/meminfo", 64u << 10, meminfo).ok())
    if (auto bytes = parse_mem_available(meminfo)) return bytes;
  struct sysinfo info {};
  if (::sysinfo(&info) == 0) return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
  return std::nullopt;
}

}  // namespace vsk
