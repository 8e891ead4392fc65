// The progress line: the bar, rate and time left, notes on lines of their
// own, and silence when it is off.
#include "platform/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vsk {
namespace {

using std::chrono::milliseconds;

TEST(ProgressText, BarShareAddressRateAndTimeLeft) {
  struct Case {
    const char* what;
    std::size_t done;
    std::uint16_t address;
    milliseconds elapsed;
    std::string line;
  } cases[] = {
      {"half after 10 s", 2048, 0x7FF, milliseconds(10'000),
       "burning  [##########..........]  50%  address 0x7FF   204 B/s  0:10 left"},
      // A moment in, the rates would only jump about.
      {"just started", 40, 0x027, milliseconds(150),
       "burning  [....................]   0%  address 0x027    -- B/s  --:-- left"},
      {"a quarter after 70 s", 1024, 0x3FF, milliseconds(70'000),
       "burning  [#####...............]  25%  address 0x3FF    14 B/s  3:30 left"},
      {"done", 4096, 0xFFF, milliseconds(2'000),
       "burning  [####################] 100%  address 0xFFF  2048 B/s  0:00 left"},
      // A job quicker than the moment still ends with its rate.
      {"done at once", 4096, 0xFFF, milliseconds(100),
       "burning  [####################] 100%  address 0xFFF  40960 B/s  0:00 left"},
  };
  for (const auto& c : cases) EXPECT_EQ(progress_text("burning", c.done, 4096, c.address, c.elapsed), c.line) << c.what;
}

TEST(ProgressLine, NotesOnLinesOfTheirOwnAndTheBarInPlace) {
  std::ostringstream out;
  {
    ProgressLine line("reading", out, true);
    line.note("waiting for the programmer");
    line.update(1, 4096, 0x300);
    line.update(4096, 4096, 0x2FF);  // the last step always shows
    line.note("after the bar");
  }
  const std::string text = out.str();
  EXPECT_EQ(text.find("waiting for the programmer\n\rreading  ["), 0u) << text;
  EXPECT_NE(text.find("\rreading  [####################] 100%  address 0x2FF"), std::string::npos) << text;
  EXPECT_NE(text.find("left   \nafter the bar\n"), std::string::npos) << text;
}

TEST(ProgressLine, WritesNothingWhenOff) {
  std::ostringstream out;
  {
    ProgressLine line("burning", out, false);
    line.note("waiting");
    line.update(4096, 4096, 0xFFF);
  }
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vsk
