#pragma once
// Files on a disk station: the names a file list shows, the file a typed name
// stands for on a file system that tells upper from lower case, and the test
// whether a file could be written there without touching it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vsk {

inline constexpr std::size_t kStationNameWidth = 12;
inline constexpr std::size_t kStationListMax = 1000;

// CP437 names of the folder's regular files, without dot-files and without
// names that are no CP437 text of at most 12 printable characters; sorted in
// byte order, the first 1000. An unreadable folder gives none.
std::vector<std::string> station_file_names(const std::filesystem::path& folder);

// The file a CP437 name stands for in the folder: the exact name when it is
// there, else the one regular file whose name matches it ignoring case, else
// the exact name. Nothing when the name is no plain file name (empty, "."
// or "..", holding "/" or "\", not representable) or the folder is empty
// (a station without a folder).
std::optional<std::filesystem::path> station_file(const std::filesystem::path& folder,
                                                  std::string_view cp437_name);

// A regular file that opens for reading.
bool can_read_file(const std::filesystem::path& file);

// The atomic writer could put a file here: the folder takes a new file (a
// test file is created and removed again), and a file already there is a
// regular file we may write. The target itself is neither created nor
// changed.
bool can_replace_file(const std::filesystem::path& file);

// Creates and removes a test file in the folder; 0 when that worked, else
// the errno of the refusal.
int probe_create(const std::filesystem::path& folder);

}  // namespace vsk
