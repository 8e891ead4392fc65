#include "platform/program_location.h"

#include <system_error>

namespace vsk {

std::filesystem::path running_program_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

std::vector<std::filesystem::path> installed_data_dirs(const std::filesystem::path& program_dir) {
  if (program_dir.empty()) return {};
  // VASKOR_DATA_FROM_BIN: the data folder relative to the program folder, as
  // the install rules lay them out.
  return {(program_dir / VASKOR_DATA_FROM_BIN).lexically_normal()};
}

std::vector<std::filesystem::path> installed_data_dirs() { return installed_data_dirs(running_program_dir()); }

}  // namespace vsk
