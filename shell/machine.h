#pragma once
// What start-up measures of the machine: loop speed and free memory.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vsk {

// Milliseconds a counting loop of 100000 steps takes, divided by 760; 1.0
// for the machine the parallel programmer's pulse counts were made for.
// Never 0, since the pulse code divides by it.
double measure_loop_speed_factor();

inline constexpr std::uint64_t kMinFreeMemory = 10000;

// Bytes the system can still hand out ("MemAvailable" of /proc/meminfo,
// else sysinfo); nothing when neither is known.
std::optional<std::uint64_t> free_memory_bytes();

// The MemAvailable figure of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> parse_mem_available(std::string_view meminfo);

}  // namespace vsk
