#include "kit/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <cstdlib>

#include "model/cp437.h"
#include "model/feedback.h"
#include "model/internal_error.h"

namespace vsk {

std::string internal_error_text(std::string_view message, std::string_view routine) {
  std::string s = "Internal Error: ";
  s += message;
  if (!routine.empty()) {
    s += " in routine ";
    s += routine;
  }
  return s;
}

void fatal_stop(std::string_view message, std::string_view routine) {
  throw FatalStop(internal_error_text(message, routine));
}

void fatal_exit(Terminal* t, std::string_view cp437_line) {
  if (t) {
    // No flush: a terminal too small to draw on would wait here.
    t->set_cursor(24, 0);
    t->set_cursor_shape(CursorShape::type5);
    t->restore();
  }
  const std::string text = cp437_to_utf8(cp437_line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  // A failure must not look like success to the caller.
  std::exit(kFatalExitStatus);
}

int run_with_fatal_stop(Terminal& t, const std::function<int()>& body) {
  try {
    return body();
  } catch (const FatalStop& e) {
    fatal_exit(&t, e.what());
  } catch (const InternalError& e) {
    fatal_exit(&t, internal_error_text(e.what(), e.routine));
  } catch (const std::bad_alloc&) {
    fatal_exit(&t, internal_error_text(std::strerror(ENOMEM)));
  } catch (const SessionEnd& e) {
    t.set_cursor(t.rows() - 1, 0);
    t.set_cursor_shape(CursorShape::type5);
    t.restore();
    const std::string text = std::string(program_invocation_short_name) + ": " + e.line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    return e.status;
  }
}

}  // namespace vsk
