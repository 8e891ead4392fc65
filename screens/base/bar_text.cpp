#include "screens/base/bar_text.h"

namespace vsk {

std::string centre_text(std::string_view text, std::size_t width) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(width, ' ');
  auto last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
  if (text.size() >= width) return std::string(text);
  std::size_t pad = width - text.size();
  std::string out(pad / 2, ' ');
  out += text;
  out.append(pad - pad / 2, ' ');
  return out;
}

}  // namespace vsk
