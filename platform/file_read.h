#pragma once
// Reading a whole file (or its first bytes) in one go.
#include <cstddef>
#include <filesystem>
#include <string>

#include "model/outcome.h"

namespace vsk {

// Reads at most `limit` bytes of `file` into `bytes`. cannot_open (a folder
// gives EISDIR) or cannot_read, with the system's error number.
Outcome read_file(const std::filesystem::path& file, std::size_t limit, std::string& bytes);

// No limit that a parameter file comes near.
inline constexpr std::size_t kWholeFile = 64u << 20;

}  // namespace vsk
