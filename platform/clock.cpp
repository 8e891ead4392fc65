#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace vsk {
namespace {

// Below this the scheduler's wake-up latency is larger than the wait itself.
constexpr Micros kSpinMargin{200};

timespec to_timespec(Micros d) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(d.count() / 1'000'000);
  ts.tv_nsec = static_cast<long>((d.count() % 1'000'000) * 1000);
  return ts;
}

}  // namespace

Micros SystemClock::now() const {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return Micros{static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000};
}

void SystemClock::sleep_for(Micros d) {
  if (d.count() <= 0) return;
  wait_until(now() + d);
}

void SystemClock::wait_until(Micros deadline) {
  // Absolute sleeps on the monotonic clock: a signal cannot shorten the wait.
  const Micros coarse = deadline - kSpinMargin;
  if (coarse > now()) {
    const timespec ts = to_timespec(coarse);
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }
  while (now() < deadline) {
  }
}

}  // namespace vsk
