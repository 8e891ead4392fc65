#pragma once
// One temporary file per fuzzing process that each input is written to, since
// the readers under test take a file name. The file is removed at once and
// reached through its open descriptor, so nothing stays behind however the
// fuzzer ends (it leaves without running exit handlers).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vsk::fuzz {

inline const std::filesystem::path& scratch_file() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vsk-fuzz-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    unlink(pattern.c_str());
    return std::filesystem::path("/proc/self/fd") / std::to_string(fd);
  }();
  return path;
}

inline const std::filesystem::path& with_bytes(const std::uint8_t* data, std::size_t size) {
  std::ofstream(scratch_file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return scratch_file();
}

}  // namespace vsk::fuzz
