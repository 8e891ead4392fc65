// Where the running program lies and its data folder beside it.
#include "platform/program_location.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

namespace fs = std::filesystem;

TEST(ProgramLocation, DataFolderIsShareBesideBin) {
  EXPECT_EQ(installed_data_dirs("/opt/radio/bin"), (std::vector<fs::path>{"/opt/radio/share/vaskor"}));
  EXPECT_EQ(installed_data_dirs("/tmp/x/usr/bin"), (std::vector<fs::path>{"/tmp/x/usr/share/vaskor"}));
  EXPECT_TRUE(installed_data_dirs(fs::path()).empty());
}

TEST(ProgramLocation, RunningProgramIsFoundInItsFolder) {
  const fs::path dir = running_program_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir.is_absolute());
  EXPECT_TRUE(fs::is_regular_file(dir / "platform_tests")) << dir;
  EXPECT_EQ(installed_data_dirs().front(), (dir / VASKOR_DATA_FROM_BIN).lexically_normal());
}

}  // namespace
}  // namespace vsk
