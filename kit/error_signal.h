#pragma once
#include "kit/terminal.h"

namespace vsk {

// The error signal: four tones, timer divisors 2000, 1500, 500, 2000, five
// hundredths of a second each. A terminal without a sound device turns them
// into one bell.
void error_signal(Terminal& t);

}  // namespace vsk
