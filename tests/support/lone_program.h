#pragma once
// A copy of a built program in a folder of its own, with no installed data
// beside it: for the tests of what a program does when a data file is
// nowhere (the build tree's own programs find the build's share/vaskor).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace vsk::test {

class LoneProgram {
 public:
  explicit LoneProgram(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vsk-lone-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    folder_ = ::mkdtemp(buf.data());
    path_ = folder_ / "bin" / name;
    std::filesystem::create_directories(path_.parent_path());
    std::filesystem::copy_file(program(name), path_);
  }
  ~LoneProgram() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  LoneProgram(const LoneProgram&) = delete;
  LoneProgram& operator=(const LoneProgram&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // What the program searches after the current folder.
  std::filesystem::path data_folder() const { return (path_.parent_path() / VASKOR_DATA_FROM_BIN).lexically_normal(); }

 private:
  std::filesystem::path folder_, path_;
};

}  // namespace vsk::test
