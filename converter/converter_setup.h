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

// The producer and contact texts of "vaskor.conf" (the file `chosen` on the
// command line, else the first one found); faulty lines are added to `errors`.
ConverterSettings load_converter_texts(std::vector<std::string>& errors, const std::filesystem::path& chosen = {});

// The same, and the folder the open dialog starts in: the station c: folder
// when it exists, else the current directory.
ConverterSetup load_converter_setup(const std::filesystem::path& chosen = {});

}  // namespace vsk
