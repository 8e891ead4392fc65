// The real vsk on a terminal: what a burn shows while it waits and works.
#include <gtest/gtest.h>

#include "e2e/pty_screen.h"
#include "support/test_paths.h"

namespace vsk::e2e {
namespace {

// Wide enough for the long simulator device names.
PtyScreen& run_vsk(std::unique_ptr<PtyScreen>& s, const TempDir& dir, std::vector<std::string> args) {
  s = std::make_unique<PtyScreen>(LaunchOptions{test::program("vsk").string(), std::move(args), dir.path(), 25, 120, {}});
  return *s;
}

// A programmer that never answers: the user hears what is awaited and each
// try as it starts, not 42 s of silence.
TEST(VskOnATerminal, SilentProgrammerShowsTheWaitAndEachTry) {
  TempDir dir;
  std::unique_ptr<PtyScreen> s;
  run_vsk(s, dir, {"burn", (test::source_data() / "demo" / "hdata2u.nvr").string(), "--templates",
                   test::source_data().string(), "--port", "sim:silent,timeout=20,eprom=chip.bin"});
  EXPECT_EQ(s->wait_exit(), 3);
  const std::string text = s->screen_text();
  EXPECT_EQ(s->row_text(0).rfind("waiting for the programmer at sim:silent,timeout=20,eprom=chip.bin to answer (5 tries, 1 s at "
                                     "most)",
                                     0),
            0u)
      << text;
  for (int attempt = 2; attempt <= 5; ++attempt)
    EXPECT_EQ(s->row_text(attempt - 1).rfind("no answer yet; trying again (" + std::to_string(attempt) + " of 5)", 0), 0u)
        << text;
  EXPECT_NE(text.find("vsk: the programmer does not answer"), std::string::npos) << text;
}

TEST(VskOnATerminal, BurnAndReadShowTheirProgressBar) {
  TempDir dir;
  std::unique_ptr<PtyScreen> s;
  const std::string file = (test::source_data() / "demo" / "hdata2u.nvr").string();
  const std::string chip = "sim:eprom=" + dir.path() + "/chip.bin";
  run_vsk(s, dir, {"burn", file, "--templates", test::source_data().string(), "--port", chip});
  ASSERT_EQ(s->wait_exit(), 0) << s->screen_text();
  // The bar ends full, with the last address, the rate and no time left.
  EXPECT_NE(s->output().find("burning  [####################] 100%  address 0xFFF"), std::string::npos);
  EXPECT_NE(s->screen_text().find("B/s  0:00 left"), std::string::npos) << s->screen_text();
  EXPECT_NE(s->screen_text().find("EPROM programmed from"), std::string::npos) << s->screen_text();

  run_vsk(s, dir, {"read", "-o", "back.bin", "--port", chip});
  ASSERT_EQ(s->wait_exit(), 0) << s->screen_text();
  EXPECT_NE(s->output().find("reading  [####################] 100%"), std::string::npos);
}

}  // namespace
}  // namespace vsk::e2e
