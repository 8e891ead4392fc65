// The batch runner: the report in the order of the files, whether the files
// run side by side or one after the other.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "converter/batch.h"
#include "converter/resources.h"
#include "platform/atomic_file.h"
#include "fixtures.h"
#include "support/watchdog.h"

namespace vsk {
namespace {

class Batch : public ::testing::Test {
 protected:
  Batch() {
    context_.templates = templates_.view();
    context_.printout_template = builtin_printout();
    context_.reproduction = test::make_reproduction();
  }

  // Enough files for the runner to spread them over threads.
  std::vector<std::string> many_data_files(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      files.push_back(dir_.file("job" + std::to_string(i) + ".dat"));
      test::write_bytes(files.back(), test::make_record(i % 3));
    }
    return files;
  }

  static std::string success_log(const std::string& file) {
    return "Opening file: " + file +
           "\nVASKOR Data file load successfull\nSaving \".BIN\" file... successfull\n"
           "Saving \".INT\" file... successfull\n\n";
  }

  test::TemplateSet templates_;
  ConverterContext context_;
  test::TempFolder dir_;
  std::ostringstream out_, err_;
};

// A file that cannot be read (missing, a named pipe without a writer, a
// device) is told and the batch goes on with the next one.
TEST_F(Batch, ReportKeepsTheOrderOfTheFiles) {
  auto files = many_data_files(64);
  files.insert(files.begin() + 20, dir_.file("missing.dat"));
  files.insert(files.begin() + 30, dir_.file("fifo.dat"));
  files.insert(files.begin() + 40, dir_.file("notes.txt"));
  files.insert(files.begin() + 50, dir_.file("zero.bin"));
  ASSERT_EQ(::mkfifo(dir_.file("fifo.dat").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir_.file("zero.bin"));
  {
    test::Watchdog guard("the batch");
    EXPECT_EQ(run_batch(files, converter_outputs(), true, context_, out_, err_, "test"), 1);
  }

  std::string expected;
  for (const auto& f : files) {
    if (f.ends_with("missing.dat") || f.ends_with("fifo.dat") || f.ends_with("zero.bin"))
      expected += "Opening file: " + f + "\n";
    else if (f.ends_with("notes.txt"))
      expected += "Opening file: " + f + "\nData format could not be determined\nVASKOR Unknown file load failed\n";
    else
      expected += success_log(f);
  }
  EXPECT_EQ(out_.str(), expected);
  EXPECT_EQ(err_.str(), "test: " + dir_.file("missing.dat") + ": cannot be opened: No such file or directory\n" +
                            "test: " + dir_.file("fifo.dat") + ": not a regular file but a named pipe\n" +
                            "test: " + dir_.file("notes.txt") + ": data format could not be determined\n" +
                            "test: " + dir_.file("zero.bin") + ": not a regular file but a character device\n");
}

TEST_F(Batch, FilesSharingOutputsRunInTheirOrder) {
  // X.dat writes X.bin, which the next file reads: only one after the other
  // does that work.
  auto files = many_data_files(64);
  test::write_bytes(dir_.file("X.dat"), test::make_record(1));
  files.insert(files.begin(), {dir_.file("X.dat"), dir_.file("X.bin")});
  EXPECT_EQ(run_batch(files, converter_outputs(), false, context_, out_, err_, "test"), 0) << err_.str();
  EXPECT_NE(out_.str().find("Opening file: " + dir_.file("X.bin") + "\nVASKOR Binary file load successfull\n"),
            std::string::npos);
}

// The log is in the code page: a name's characters it has are kept, the
// others marked one by one; the outputs keep the name as it is.
TEST_F(Batch, ANameOutsideTheCodePageIsLoggedCharacterByCharacter) {
  const std::string file = dir_.file("Łódź.dat");
  test::write_bytes(file, test::make_record(0));
  EXPECT_EQ(run_batch({file}, converter_outputs(), false, context_, out_, err_, "test"), 0) << err_.str();
  EXPECT_EQ(out_.str(), success_log(dir_.file("?ód?.dat")));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("Łódź.bin")));
}

// Temporaries that a batch killed while writing left behind are removed by
// the next batch that writes the same outputs; others are no business of it.
TEST_F(Batch, NextRunRemovesTheTemporariesOfAKilledOne) {
  const auto files = many_data_files(40);
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string left[] = {temporary_name(dir_.file("job7.bin"), dead, 12),
                              temporary_name(dir_.file("job31.txt"), dead, 40)};
  const std::string foreign = temporary_name(dir_.file("notes.txt"), dead, 1);
  for (const auto& f : left) test::write_file(f, "");
  test::write_file(foreign, "");
  EXPECT_EQ(run_batch(files, converter_outputs(), true, context_, out_, err_, "test"), 0) << err_.str();
  for (const auto& f : left) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(Batch, AllGoodGivesStatusZero) {
  const auto files = many_data_files(3);
  EXPECT_EQ(run_batch(files, converter_outputs(), true, context_, out_, err_, "test"), 0);
  EXPECT_EQ(out_.str(), success_log(files[0]) + success_log(files[1]) + success_log(files[2]));
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace vsk
