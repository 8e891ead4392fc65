#pragma once
// Where the shipped data files (templates, band data, help, setup) are found.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_location.h"

namespace vsk {

struct DataFolders {
  // Folders named by the user (a templates folder), looked at before the
  // current directory.
  std::vector<std::filesystem::path> first;
  // Folders looked at after the current directory: the installed data,
  // found from the running program's folder.
  std::vector<std::filesystem::path> installed = installed_data_dirs();
};

// Where a data file of this bare name is found: each folder of `first`, then
// the current directory, then each folder of `installed`. Nothing when it is
// nowhere or the name is empty.
std::optional<std::filesystem::path> find_data_file(std::string_view name, const DataFolders& folders);

// The folders in the order they are searched, for a message ("DIR, the
// current directory, DIR").
std::string searched_folders_text(const DataFolders& folders);

}  // namespace vsk
