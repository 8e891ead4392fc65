#include "kit/ncurses_terminal.h"

namespace vsk {
struct NcursesTerminal::State {};
NcursesTerminal::NcursesTerminal(int rows) : Terminal(rows, 80), st_(std::make_unique<State>()) {}
NcursesTerminal::~NcursesTerminal() = default;
void NcursesTerminal::restore() {}
int NcursesTerminal::video_mode() const { return video::colour80; }
bool NcursesTerminal::set_video_mode(int) { return false; }
Key NcursesTerminal::read_key() { return keys::esc; }
bool NcursesTerminal::key_waiting() { return false; }
void NcursesTerminal::tone(int, int) {}
void NcursesTerminal::wait(int) {}
std::int64_t NcursesTerminal::now() { return 0; }
void NcursesTerminal::flush() {}
void NcursesTerminal::cell_changed(int, int) {}
void NcursesTerminal::cursor_changed() {}
TerminalGuard::TerminalGuard(NcursesTerminal&) {}
TerminalGuard::~TerminalGuard() = default;
}  // namespace vsk
