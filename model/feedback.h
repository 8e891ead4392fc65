#pragma once
// What the core shows while it works: a message box during a long step, and
// the band prompt routine at every band switch. Failures are not told here:
// the core returns them (model/outcome.h). The screens implement it on the
// kit; tests record the calls.
#include <cstdint>
#include <string>
#include <string_view>

namespace vsk {

struct Feedback {
  virtual ~Feedback() = default;
  // Shows a message box with a CP437 text, replacing any box shown; an empty
  // text removes the box.
  virtual void message(std::string_view cp437_text) = 0;
  // The band prompt routine: the current band's working limits changed
  // (frequencies in 10 Hz units).
  virtual void band_limits_changed(std::int32_t lower, std::int32_t upper) = 0;
};

// A Feedback that shows nothing, for headless use.
struct SilentFeedback : Feedback {
  void message(std::string_view) override {}
  void band_limits_changed(std::int32_t, std::int32_t) override {}
};

}  // namespace vsk
