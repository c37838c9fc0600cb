#pragma once

#include <chrono>

// Every time the probe takes, on the monotonic clock.
using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
