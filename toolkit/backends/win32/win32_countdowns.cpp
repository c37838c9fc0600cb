/*
 * Keeps the running countdowns in a map, under ids that are also their Windows timers' ids.
 * Starting one sets the timer and fills the map; WindowProc hands each WM_TIMER to Elapsed, which
 * looks the id up to find the callback. An id no longer in the map counts as stopped.
 */
#include "win32_countdowns.h"

#include <utility>

#include "win32_window_class.h"

namespace tk {
namespace {
constexpr wchar_t kClassName[] = L"AimclickCountdowns";
}

Win32Countdowns::Win32Countdowns() {
  RegisterWindowClass(kClassName);
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (window_ != nullptr) AttachWindowProc(window_, this, &WindowProc);
}

Win32Countdowns::~Win32Countdowns() {
  if (window_ == nullptr) return;
  for (const auto& [id, running] : running_) KillTimer(window_, static_cast<UINT_PTR>(id));
  DestroyWindow(window_);
}

CountdownId Win32Countdowns::StartPeriodic(std::uint32_t interval_ms,
                                           std::function<void(CountdownId)> elapsed) {
  return Start(interval_ms, {std::move(elapsed), {}});
}

CountdownId Win32Countdowns::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  return Start(delay_ms, {{}, std::move(call)});
}

// Returns 0 on failure, which is no countdown's id, as they count up from 1; a failed SetTimer
// still uses its id up.
CountdownId Win32Countdowns::Start(std::uint32_t ms, Running running) {
  if (window_ == nullptr) return 0;
  const CountdownId id = next_id_++;
  // The countdown's own id is the timer's, so a stopped one is never confused with a new one.
  if (SetTimer(window_, static_cast<UINT_PTR>(id), ms, nullptr) == 0) return 0;
  running_[id] = std::move(running);
  return id;
}

void Win32Countdowns::Stop(CountdownId id) {
  // A second Stop, or one given the 0 of a failed start, ends here.
  if (running_.erase(id) == 0) return;
  KillTimer(window_, static_cast<UINT_PTR>(id));
}

void Win32Countdowns::Elapsed(CountdownId id) {
  const auto found = running_.find(id);
  if (found == running_.end()) return;  // stopped after its expiry was queued
  if (found->second.once) {
    // Moved out first, as Stop erases the entry holding it. Stopped before the call, since a
    // Windows timer repeats and a message loop inside the call could run it again.
    const std::function<void()> once = std::move(found->second.once);
    Stop(id);
    once();
    return;
  }
  // A copy: the callback may stop its own countdown.
  const std::function<void(CountdownId)> elapsed = found->second.elapsed;
  elapsed(id);
}

LRESULT CALLBACK Win32Countdowns::WindowProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_TIMER) {
    auto* self = WindowObject<Win32Countdowns>(window);
    if (self != nullptr) self->Elapsed(static_cast<CountdownId>(wparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tk
