#pragma once
// Where a data file is found: the current folder first, then the installed data folder.
#include <filesystem>
#include <string>

namespace vsk {

std::filesystem::path find_data_file(const std::string& name,
                                     const std::filesystem::path& installed_dir = VASKOR_DATA_DIR);

}  // namespace vsk
