#pragma once
// Writing a file so that a failure never leaves a truncated file where a good
// one was: the bytes go to a temporary file in the same folder, which is
// flushed and then renamed over the target.
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace vsk {

// Whether the bytes must reach the disk before the call returns. Files that
// are made again at will from their input only need the atomic replace.
enum class Durability { synced, unsynced };

// Returns an empty error_code on success; on failure the target is untouched
// and no temporary file is left behind. An existing target keeps its mode.
std::error_code write_file_atomically(const std::filesystem::path& target, std::span<const char> bytes,
                                      Durability durability = Durability::synced);

}  // namespace vsk
