// A small program on the ncurses terminal for the pseudo-terminal tests:
// shows glyphs and colours, then the BIOS code of each key read. Keys R, P,
// K, T and N draw "waiting" and then wait (read a key, peek at one, poll for
// one, a time, a tone), drawing nothing else until "done".
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "kit/error_signal.h"
#include "kit/fatal.h"
#include "kit/ncurses_terminal.h"
#include "model/cp437.h"

int main(int argc, char** argv) {
  const int rows = argc > 1 && std::strcmp(argv[1], "43") == 0 ? 43 : 25;
  vsk::SystemClock clock;
  vsk::NcursesTerminal term(clock, 25);
  vsk::TerminalGuard guard(term);
  return vsk::run_with_fatal_stop(term, [&] {
    if (rows == 43) term.set_video_mode(vsk::video::kLines43);
    term.put_text(0, 0, vsk::cp437("äÄ═╖█"), 0x1E);
    term.put_text(1, 0, "bright", 0x5F);
    term.put_text(term.rows() - 1, 0, "bottom", 0x70);
    int n = 0;
    for (;;) {
      const vsk::Key k = term.read_key();
      char buf[64];
      std::snprintf(buf, sizeof buf, "KEY %04X #%d ins=%d   ", k, ++n, term.insert_state());
      term.put_text(3, 0, buf, 0x07);
      const char command = static_cast<char>(vsk::key_char(k));
      if (std::strchr("RPKTN", command) != nullptr) {
        term.put_text(5, 0, std::string("waiting ") + command, 0x07);
        switch (command) {
          case 'R': term.read_key(); break;
          case 'P': term.peek_key(); term.read_key(); break;
          case 'K':
            while (!term.key_waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            term.read_key();
            break;
          case 'T': term.wait(200); break;
          case 'N': term.tone(1193, 200); break;
        }
        term.put_text(5, 0, std::string("done    ") + command, 0x07);
      }
      switch (vsk::key_char(k)) {
        case 'q': return 0;
        case 'f': vsk::fatal_stop("probe");
        case 'x': throw std::runtime_error("unexpected");
        case 'e': std::exit(3);
        case 'b': vsk::error_signal(term); break;
        default: break;
      }
    }
  });
}
