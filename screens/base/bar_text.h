#pragma once
// Centring of bar lines and menu titles.
#include <cstddef>
#include <string>
#include <string_view>

namespace vsk {

inline constexpr std::size_t kBarWidth = 78;

// Blanks removed at both ends, then blanks added on both sides up to
// `width`, an odd one on the right; a text of `width` or more stays as it is.
std::string centre_text(std::string_view text, std::size_t width = kBarWidth);

}  // namespace vsk
