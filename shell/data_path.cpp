#include "shell/data_path.h"

namespace vsk {

std::filesystem::path find_data_file(const std::string& name, const std::filesystem::path& installed_dir) {
  std::error_code ec;
  std::filesystem::path here(name);
  if (std::filesystem::is_regular_file(here, ec)) return here;
  auto installed = installed_dir / name;
  if (std::filesystem::is_regular_file(installed, ec)) return installed;
  return here;  // opening it fails, which the caller reports
}

}  // namespace vsk
