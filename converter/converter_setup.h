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

// The same, and the folder for the open dialog, which stands in for the
// original system's kDialogInitialFolder. The dialog folder is the station c: folder when it exists, else the demo
// data folder shipped with the program, else the current directory.
// `program_dir` is the folder of the running program (may be empty).
ConverterSetup load_converter_setup(const std::filesystem::path& program_dir);

// The folder of the running program, from /proc; empty when unknown.
std::filesystem::path running_program_dir();

}  // namespace vsk
