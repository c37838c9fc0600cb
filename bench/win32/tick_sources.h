#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One way of getting a periodic tick on the GUI thread, as the benchmark compares them.
class TickSource {
 public:
  TickSource() = default;
  TickSource(const TickSource&) = delete;
  TickSource& operator=(const TickSource&) = delete;
  virtual ~TickSource() = default;

  // Arms the timer, calling `armed()` right before, when the first period begins; false when
  // the source has no timer to give.
  virtual bool Start(std::uint32_t interval_ms, std::function<void()> tick,
                     const std::function<void()>& armed) = 0;
  virtual void Stop() = 0;
};

// "settimer": SetTimer's WM_TIMER to a message-only window.
// "waitable": a high-resolution waitable timer with its own period, waited for by a thread
//   that posts each expiry to a message-only window; unlike the others it merges nothing, so
//   after a hold-up of the GUI thread its queued expiries come in a burst.
// "countdowns": the Win32 backend's countdowns.
// Null for any other name.
std::unique_ptr<TickSource> MakeTickSource(const std::string& name);
