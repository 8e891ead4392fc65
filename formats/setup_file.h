#pragma once
// Reading the 16-byte setup record "setup.vsk".
#include <filesystem>
#include <string>

#include "model/outcome.h"
#include "model/working_data.h"

namespace vsk {

inline constexpr const char* kSetupFileName = "setup.vsk";

// Fills the record from the file, unchanged except that the folder name always
// ends in a NUL; a shorter file leaves the rest zero, a longer one is read as
// far as the record goes. Either way `notice` (when given) says so, and is
// cleared for a file of 16 bytes. cannot_open or not_a_file leave the record
// as it was.
Outcome read_setup_file(const std::filesystem::path& file, SetupRecord& setup, std::string* notice = nullptr);

// The data drive of the file screens: 'A' or 'B' as set, anything else 'C'.
char data_drive_letter(const SetupRecord& setup);

}  // namespace vsk
