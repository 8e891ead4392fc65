#pragma once
// Every wait of the programmer links goes through a Clock, so that time-outs
// and pulse times run on virtual time in tests.
#include <chrono>
#include <cstdint>

namespace vsk {

using Micros = std::chrono::microseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time since an arbitrary origin; wall-clock changes play no part.
  virtual Micros now() const = 0;
  // Waits at least `d`.
  virtual void sleep_for(Micros d) = 0;
  // Waits until now() >= deadline, precise to a few microseconds: sleeps most
  // of the time, then spins.
  virtual void wait_until(Micros deadline) = 0;
};

// CLOCK_MONOTONIC.
class SystemClock final : public Clock {
 public:
  Micros now() const override;
  void sleep_for(Micros d) override;
  void wait_until(Micros deadline) override;
};

// Time moves only when somebody sleeps or steps it. Not thread-safe on its
// own terms: tests that share it with a simulator thread advance it from one
// side only.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(Micros start = Micros{0}) : now_(start) {}
  Micros now() const override { return now_; }
  void sleep_for(Micros d) override { now_ += d; }
  void wait_until(Micros deadline) override {
    if (deadline > now_) now_ = deadline;
  }
  void advance(Micros d) { now_ += d; }

 private:
  Micros now_;
};

}  // namespace vsk
