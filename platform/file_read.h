#pragma once
// Reading a whole file (or its first bytes) in one go.
#include <cstddef>
#include <filesystem>
#include <string>

#include "model/outcome.h"

namespace vsk {

// Reads at most `limit` bytes of `file` into `bytes`. Only a regular file is
// read, and it is opened without blocking, so a named pipe, a device or a
// socket named by mistake never holds the caller up or feeds it without end.
// cannot_open (a folder gives EISDIR), not_a_file (detail: what it is) or
// cannot_read, with the system's error number. A caller that refuses longer
// files asks for one byte more than its format allows.
Outcome read_file(const std::filesystem::path& file, std::size_t limit, std::string& bytes);

// Reads the standard input (a pipe, a file, a terminal) to its end, at most
// `limit` bytes; cannot_read names it "standard input".
Outcome read_standard_input(std::size_t limit, std::string& bytes);

// What kind of file a mode is, in words: "a named pipe", "a character device", ...
std::string file_type_text(unsigned mode);

}  // namespace vsk
