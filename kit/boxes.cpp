#include "kit/boxes.h"

namespace vsk {
void message_box(Screen&, std::string_view, int, int, int, int, std::uint8_t, const Border&) {}
std::vector<std::string> wrap_text(std::string_view, int) { return {}; }
int choice_box(Screen&, std::string_view, std::string_view, int, int, int, int, std::uint8_t, int, const Border&) { return 0; }
void text_popup(Screen&, std::string_view, std::string_view, int, int, int, int, std::uint8_t, int, const Border&) {}
}  // namespace vsk
