// The EPROM commands on a programmer that only the table of programmer kinds
// knows: registered there, it is burnt, read and listed by the commands' own
// code, in this process.
#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "formats/data_folders.h"
#include "formats/parameter_set.h"
#include "support/programmer_double.h"
#include "support/test_paths.h"
#include "vsk/run_vsk.h"

namespace vsk {
namespace {

struct Ran {
  int status = 0;
  std::string out;
  std::string err;
};

class ProgrammerDoubleCommands : public ::testing::Test {
 protected:
  test::DoubleBench bench;
  ProgrammerKinds kinds = [this] {
    ProgrammerKinds k = builtin_programmer_kinds();
    k.add(test::double_kind(bench));
    return k;
  }();

  // The commands as vsk registers them, on this table.
  Ran run(std::vector<std::string> args) {
    CLI::App app{"vsk"};
    app.require_subcommand(1);
    cli::add_burn_command(app, kinds);
    cli::add_read_command(app, kinds);
    cli::add_blank_command(app, kinds);
    cli::add_types_command(app, kinds);
    std::reverse(args.begin(), args.end());
    Ran ran;
    ::testing::internal::CaptureStdout();
    try {
      app.parse(args);
    } catch (const cli::CommandFailure& e) {
      ran.status = e.status;
      ran.err = e.what();
    } catch (const CLI::ParseError& e) {
      ran.status = cli::kExitUsage;
      ran.err = e.what();
    }
    ran.out = ::testing::internal::GetCapturedStdout();
    return ran;
  }
};

TEST_F(ProgrammerDoubleCommands, BurnReadAndListOnTheDouble) {
  const std::string band = (test::source_data() / "hdata2u.nvr").string();
  const std::string templates = test::source_data().string();
  Ran r = run({"types"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("double: 2732 2732A (a programmer of the tests)\n"), std::string::npos) << r.out;

  r = run({"burn", "--programmer", "double", "--port", "bench-1", "--type", "2732A", "--templates", templates, band});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "EPROM programmed from " + band + " (2732A on the programmer double at bench-1)\n");
  EpromImage expected{};
  ASSERT_TRUE(eprom_image_of(band, DataFolders{{templates}, {}}, "01.01.25", expected).ok());
  EXPECT_EQ(bench.chip, expected);
  EXPECT_EQ(bench.devices, std::vector<std::string>{"bench-1"});
  EXPECT_EQ(bench.calls, (std::vector<std::string>{"set up 2732A", "blank check", "program"}));
  EXPECT_EQ(bench.finished, 1);

  // Read back through the same row into a file.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("vsk-double-" + std::to_string(::getpid()) + ".bin");
  r = run({"read", "--programmer", "double", "--port", "bench-2", "-o", out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::slurp(out), std::string(expected.begin(), expected.end()));
  std::filesystem::remove(out);
  EXPECT_EQ(bench.devices.back(), "bench-2");

  // A second burn finds it programmed and names the first cell.
  r = run({"burn", "--programmer", "double", "--port", "bench-1", "--templates", templates, band});
  EXPECT_EQ(r.status, cli::kExitNotBlank);
  EXPECT_EQ(r.err, "EPROM is not blank: the first programmed cell is at address 0x000");
  r = run({"blank", "--programmer", "double", "--port", "bench-1"});
  EXPECT_EQ(r.status, cli::kExitNotBlank);
  EXPECT_EQ(r.err.rfind("EPROM is not blank: ", 0), 0u) << r.err;

  // A type the double does not take is a mistake on the command line.
  r = run({"burn", "--programmer", "double", "--port", "bench-1", "--type", "2764", "--templates", templates, band});
  EXPECT_EQ(r.status, cli::kExitUsage);
  EXPECT_EQ(r.err, "the programmer double takes the EPROM types 2732, 2732A, not 2764");
}

}  // namespace
}  // namespace vsk
