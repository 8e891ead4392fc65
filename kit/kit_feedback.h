#pragma once
// The format core's feedback shown on the kit.
#include <cstdint>
#include <functional>

#include "kit/screen.h"
#include "model/feedback.h"

namespace vsk {

class KitFeedback : public Feedback {
 public:
  // Messages in a centred message box, width 50, in `box_attr`.
  KitFeedback(Screen& s, std::uint8_t box_attr) : screen_(s), attr_(box_attr) {}

  void message(std::string_view cp437_text) override;
  void band_limits_changed(std::int32_t lower, std::int32_t upper) override;

  std::function<void(std::int32_t, std::int32_t)> on_band_limits;

 private:
  Screen& screen_;
  std::uint8_t attr_;
};

}  // namespace vsk
