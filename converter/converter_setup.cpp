#include "converter/converter_setup.h"

#include <cstdlib>

#include "platform/settings.h"

namespace vsk {
namespace {

bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path demo_folder(const std::filesystem::path& program_dir) {
  std::vector<std::filesystem::path> candidates;
  if (const char* dir = std::getenv("VASKOR_DATA_DIR"); dir && *dir) candidates.push_back(std::filesystem::path(dir) / "demo");
  if (!program_dir.empty()) {
    candidates.push_back(program_dir / "data" / "demo");
    candidates.push_back(program_dir / "demo");
    candidates.push_back(program_dir.parent_path() / "data" / "demo");
  }
  candidates.push_back(std::filesystem::path(VASKOR_DATA_DIR) / "demo");
  // A program run from its build folder finds the demo data of its sources.
  candidates.push_back(std::filesystem::path(VASKOR_BUILD_TREE_DATA) / "demo");
  for (const auto& c : candidates)
    if (is_folder(c)) return c;
  return {};
}

}  // namespace

ConverterSettings load_converter_texts(std::vector<std::string>& errors) {
  const Settings settings = load_settings(find_settings_file(), errors);
  ConverterSettings texts;
  texts.producer = settings.producer;
  texts.contact = settings.contact;
  return texts;
}

ConverterSetup load_converter_setup(const std::filesystem::path& program_dir) {
  ConverterSetup setup;
  const Settings settings = load_settings(find_settings_file(), setup.errors);
  setup.texts.producer = settings.producer;
  setup.texts.contact = settings.contact;
  if (is_folder(settings.station_c))
    setup.dialog_folder = settings.station_c;
  else
    setup.dialog_folder = demo_folder(program_dir);
  if (setup.dialog_folder.empty()) {
    std::error_code ec;
    setup.dialog_folder = std::filesystem::current_path(ec);
  }
  return setup;
}

std::filesystem::path running_program_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

}  // namespace vsk
