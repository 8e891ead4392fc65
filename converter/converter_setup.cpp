#include "converter/converter_setup.h"

#include "platform/settings.h"

namespace vsk {
namespace {

bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

ConverterSettings load_converter_texts(std::vector<std::string>& errors) {
  const Settings settings = load_settings(find_settings_file(), errors);
  ConverterSettings texts;
  texts.producer = settings.producer;
  texts.contact = settings.contact;
  return texts;
}

ConverterSetup load_converter_setup() {
  ConverterSetup setup;
  const Settings settings = load_settings(find_settings_file(), setup.errors);
  setup.texts.producer = settings.producer;
  setup.texts.contact = settings.contact;
  std::error_code ec;
  setup.dialog_folder = is_folder(settings.station_c) ? settings.station_c : std::filesystem::current_path(ec);
  return setup;
}

}  // namespace vsk
