#pragma once
// Message box texts of the file readers and writers (CP437).
#include <string>

namespace vsk {

std::string cannot_open_text();      // the file cannot be opened or created
std::string unknown_version_text();  // the magic names no known version
std::string too_short_text();        // the file ends before its version's length
std::string cannot_write_text();     // the disk refused the bytes (full, I/O error)

}  // namespace vsk
