#pragma once
// Inputs for readers that choose by a file's name: the bytes are written to a
// file of that name in the current folder. fuzz/run-all.sh runs every target
// in a scratch folder of its own, removed afterwards.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace vsk::fuzz {

inline std::string with_name(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return name;
}

}  // namespace vsk::fuzz
