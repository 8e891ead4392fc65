#include "kit/layout.h"

namespace vsk {

std::string layout_error_text(int number, int offset) {
  return "C-scape: Error Number " + std::to_string(number) + " in menu_Printf() " +
         std::to_string(offset) + ".";
}

Layout& Layout::print(std::string_view format, std::initializer_list<LayoutArg> args) {
  return print(format, std::vector<LayoutArg>(args));
}
Layout& Layout::print(std::string_view, const std::vector<LayoutArg>&) { return *this; }
Layout& Layout::raw(std::string_view) { return *this; }

int Layout::width() const {
  std::size_t w = 0;
  for (auto& r : rows_) w = std::max(w, r.size());
  return static_cast<int>(w);
}

LayoutCell Layout::at(int row, int col) const {
  if (row < 0 || row >= height() || col < 0 || col >= static_cast<int>(rows_[row].size())) return {};
  return rows_[row][col];
}

void Layout::put(std::uint8_t) {}

}  // namespace vsk
