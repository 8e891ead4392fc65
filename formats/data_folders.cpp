#include "formats/data_folders.h"

#include <string>

namespace vsk {

std::optional<std::filesystem::path> find_data_file(std::string_view name, const DataFolders& folders) {
  std::error_code ec;
  const std::filesystem::path bare(name);
  if (name.empty()) return std::nullopt;
  for (const auto& folder : folders.first) {
    auto candidate = folder / bare;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  if (std::filesystem::is_regular_file(bare, ec)) return bare;
  for (const auto& folder : folders.installed) {
    auto candidate = folder / bare;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::string searched_folders_text(const DataFolders& folders) {
  std::string text;
  for (const auto& dir : folders.first) text += dir.string() + ", ";
  text += "the current directory";
  for (const auto& dir : folders.installed) text += ", " + dir.string();
  return text;
}

}  // namespace vsk
