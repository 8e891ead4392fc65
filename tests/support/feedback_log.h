#pragma once
// A Feedback that records every call as one line, for checking what the user
// was shown and in which order.
#include <string>
#include <vector>

#include "model/cp437.h"
#include "model/feedback.h"

namespace vsk::test {

struct FeedbackLog : Feedback {
  std::vector<std::string> calls;
  void message(std::string_view text) override {
    calls.push_back(text.empty() ? "remove" : "message:" + cp437_to_utf8(text));
  }
  void band_limits_changed(std::int32_t lower, std::int32_t upper) override {
    calls.push_back("limits:" + std::to_string(lower) + "-" + std::to_string(upper));
  }
};

}  // namespace vsk::test
