#pragma once
// The converter's part of the settings file: producer and contact texts, and
// the folder the open dialog starts in.
#include <filesystem>
#include <string>
#include <vector>

#include "converter/convert_file.h"

namespace vsk {

struct ConverterSetup {
  ConverterSettings texts;
  std::filesystem::path dialog_folder;
  std::vector<std::string> errors;  // faulty lines of the settings file
};

// The producer and contact texts of "vaskor.conf" (current directory first,
// then the data directory); faulty lines are added to `errors`.
ConverterSettings load_converter_texts(std::vector<std::string>& errors);

// The same, and the folder the open dialog starts in: the station c: folder
// when it exists, else the current directory.
ConverterSetup load_converter_setup();

}  // namespace vsk
