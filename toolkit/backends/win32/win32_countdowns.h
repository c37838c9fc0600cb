#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "../../core/timer.h"

namespace tk {

// The countdowns of the Win32 backend. A high-resolution waitable timer, waited for by a
// thread of its own, tells when a countdown runs out; the thread only posts the expiry to a
// message-only window, so every callback runs on the GUI thread, from whichever message loop
// runs there: the application's, MessageBoxW's, or the one that moves or sizes a window.
//
// A periodic countdown keeps its phase: each expiry falls due one interval after the one
// before, however late that one was handled. Expiries that fall due while the last one still
// waits in the queue are merged into it, so a busy GUI thread gets one late tick, not a burst.
// When the thread itself wakes a whole interval late (the machine slept), the countdown starts
// its phase again from that moment.
//
// Create, use and destroy it on the GUI thread.
class Win32Countdowns {
 public:
  Win32Countdowns();
  ~Win32Countdowns();
  Win32Countdowns(const Win32Countdowns&) = delete;
  Win32Countdowns& operator=(const Win32Countdowns&) = delete;

  // Calls `elapsed(id)` each time `interval_ms` runs out; 0 when no timer can be had.
  CountdownId StartPeriodic(std::uint32_t interval_ms, std::function<void(CountdownId)> elapsed);
  // Calls `call()` once after `delay_ms`; 0 when no timer can be had.
  CountdownId StartOneShot(std::uint32_t delay_ms, std::function<void()> call);
  // After Stop the countdown's callback never runs again, even when its expiry is already
  // queued. Safe from inside any callback, its own included; an unknown id is ignored.
  void Stop(CountdownId id);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tk
