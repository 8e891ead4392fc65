#include "kit/kit_feedback.h"

#include "kit/boxes.h"

namespace vsk {

void KitFeedback::message(std::string_view cp437_text) {
  message_box(screen_, cp437_text, -1, -1, -1, 50, attr_);
}

void KitFeedback::band_limits_changed(std::int32_t lower, std::int32_t upper) {
  if (on_band_limits) on_band_limits(lower, upper);
}

}  // namespace vsk
