#include "kit/error_signal.h"

namespace vsk {

void error_signal(Terminal& t) {
  for (int divisor : {2000, 1500, 500, 2000}) t.tone(divisor, 5);
}

}  // namespace vsk
