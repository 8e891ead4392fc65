#pragma once
// Where the running program lies, and where its shipped data files are found
// from there, so that an installed tree works wherever it is moved.
#include <filesystem>
#include <vector>

namespace vsk {

// The folder of the running program (symbolic links resolved); empty when
// the system cannot tell.
std::filesystem::path running_program_dir();

// The folders that hold the shipped data files of a program in `program_dir`:
// the data folder of the installed tree (`../share/vaskor` beside `bin/`;
// the build tree lays out the same beside `apps/`). Nothing for an empty
// `program_dir`.
std::vector<std::filesystem::path> installed_data_dirs(const std::filesystem::path& program_dir);

// The same for the running program.
std::vector<std::filesystem::path> installed_data_dirs();

}  // namespace vsk
