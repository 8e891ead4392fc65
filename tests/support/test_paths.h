#pragma once
// Where the tests find the shipped data and the programs they run: the source
// and build trees the tests were built from, so that a test binary runs the
// same from CTest, a shell or a debugger.
#include <filesystem>

namespace vsk::test {

inline std::filesystem::path source_data() { return VSK_TEST_SOURCE_DATA; }
inline std::filesystem::path build_dir() { return VSK_TEST_BUILD_DIR; }
// A program built in apps/: "vsk", "vaskor", "winvsk".
inline std::filesystem::path program(const char* name) { return build_dir() / "apps" / name; }

}  // namespace vsk::test
