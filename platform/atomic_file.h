#pragma once
// Writing a file so that a failure never leaves a truncated file where a good
// one was: the bytes go to a temporary file in the same folder, which is
// flushed and then renamed over the target.
#include <filesystem>
#include <span>

#include "model/outcome.h"

namespace vsk {

// Whether the bytes must reach the disk before the call returns. Files that
// are made again at will from their input only need the atomic replace.
enum class Durability { synced, unsynced };

// On failure the target is untouched and no temporary file is left behind:
// cannot_create when the file cannot be made in its folder, cannot_write when
// the disk refused the bytes. An existing target keeps its mode.
Outcome write_file_atomically(const std::filesystem::path& target, std::span<const char> bytes,
                              Durability durability = Durability::synced);

}  // namespace vsk
