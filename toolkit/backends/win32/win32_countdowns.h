#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "../../core/countdown_table.h"

namespace tk {

// The countdowns of the Win32 backend: thread timers (SetTimer) of a message-only window.
// WM_TIMER is dispatched by whatever message loop runs on the GUI thread (the main loop, a
// message box's modal loop, a window move or resize loop), so ticks go on under all of them.
// Windows keeps each timer's period and makes WM_TIMER only when the queue is read, so a busy
// GUI thread gets one late tick, not a burst. Under Wine these ticks came as punctually as
// those of a high-resolution waitable timer waited for by a thread of its own (see the tick
// benchmark in bench/win32), so the simpler thread timer serves.
class Win32Countdowns {
 public:
  Win32Countdowns();
  ~Win32Countdowns();
  Win32Countdowns(const Win32Countdowns&) = delete;
  Win32Countdowns& operator=(const Win32Countdowns&) = delete;

  // Ticks `timer` each time `interval_ms` runs out; 0 when no timer can be had.
  CountdownId StartTimer(TTimer& timer, std::uint32_t interval_ms);
  // Calls `elapsed(id)` each time `interval_ms` runs out; 0 when no timer can be had.
  CountdownId StartPeriodic(std::uint32_t interval_ms, std::function<void(CountdownId)> elapsed);
  // Calls `call()` once after `delay_ms`; 0 when no timer can be had.
  CountdownId StartOneShot(std::uint32_t delay_ms, std::function<void()> call);
  // The countdown's callback never runs again, even if its expiry was already queued; safe
  // from inside a callback.
  void Stop(CountdownId id);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Gives countdown `id` of the table its thread timer; 0 when there is none to give.
  CountdownId Start(std::uint32_t ms, CountdownId id);

  HWND window_ = nullptr;
  CountdownTable table_;  // the countdown's id is its thread timer's
};

}  // namespace tk
