#include "converter/converter_setup.h"

#include "platform/settings.h"

namespace vsk {
namespace {

bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

ConverterSettings load_converter_texts(std::vector<std::string>& errors, const std::filesystem::path& chosen) {
  const Settings settings = load_settings(find_settings_file(chosen), errors);
  ConverterSettings texts;
  texts.producer = settings.producer;
  texts.contact = settings.contact;
  return texts;
}

ConverterSetup load_converter_setup(const std::filesystem::path& chosen) {
  ConverterSetup setup;
  const Settings settings = load_settings(find_settings_file(chosen), setup.errors);
  setup.texts.producer = settings.producer;
  setup.texts.contact = settings.contact;
  std::error_code ec;
  const UserFolderPath station_c = station_c_folder(settings, false);
  setup.dialog_folder = station_c.ok() && is_folder(station_c.path) ? station_c.path : std::filesystem::current_path(ec);
  return setup;
}

}  // namespace vsk
