#pragma once
// Whether the terminal that TERM names can show the full screen, asked
// before anything is drawn.
#include <optional>
#include <string>

namespace vsk {

// Why the screen cannot be shown on this terminal (a missing or unknown
// TERM, a terminal that cannot move its cursor), naming TERM; nothing when it can.
std::optional<std::string> terminal_refusal();

}  // namespace vsk
