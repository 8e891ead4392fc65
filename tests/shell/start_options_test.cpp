// vaskor's command-line switches, matched whole in any case, and anything
// else named.
#include "shell/start_options.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(StartOptions, MatchesWholeArgumentsIgnoringCase) {
  struct Case {
    std::vector<std::string> args;
    bool mono, rows43;
  } cases[] = {
      {{}, false, false},
      {{"/n"}, true, false},
      {{"/N"}, true, false},
      {{"/43"}, false, true},
      {{"/430"}, false, false},
      {{"/43x", "/nn", "n"}, false, false},
      {{"other", "/43", "/n"}, true, true},
  };
  for (const auto& c : cases) {
    auto o = parse_start_options(c.args);
    EXPECT_EQ(o.monochrome, c.mono);
    EXPECT_EQ(o.rows43, c.rows43);
  }
}

TEST(StartOptions, AnythingButTheSwitchesIsNamed) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> unknown;
  } cases[] = {
      {{}, std::nullopt},
      {{"/N", "/43", "/n"}, std::nullopt},
      {{"/n", "--bogus"}, "--bogus"},
      {{"/430"}, "/430"},
      {{"job.dat", "/x"}, "job.dat"},
      {{""}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(unknown_start_argument(c.args), c.unknown);
}

}  // namespace
}  // namespace vsk
