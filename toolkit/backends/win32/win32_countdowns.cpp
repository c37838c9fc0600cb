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
  for (const CountdownId id : table_.Ids()) KillTimer(window_, static_cast<UINT_PTR>(id));
  DestroyWindow(window_);
}

CountdownId Win32Countdowns::StartPeriodic(std::uint32_t interval_ms,
                                           std::function<void(CountdownId)> elapsed) {
  if (window_ == nullptr) return 0;
  return Start(interval_ms, table_.AddPeriodic(std::move(elapsed)));
}

CountdownId Win32Countdowns::StartTimer(TTimer& timer, std::uint32_t interval_ms) {
  if (window_ == nullptr) return 0;
  return Start(interval_ms, table_.AddTimer(timer));
}

CountdownId Win32Countdowns::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  if (window_ == nullptr) return 0;
  return Start(delay_ms, table_.AddOneShot(std::move(call)));
}

CountdownId Win32Countdowns::Start(std::uint32_t ms, CountdownId id) {
  // The countdown's own id is the timer's, so a stopped one is never confused with a new one.
  if (SetTimer(window_, static_cast<UINT_PTR>(id), ms, nullptr) != 0) return id;
  table_.Remove(id);
  return 0;
}

void Win32Countdowns::Stop(CountdownId id) {
  if (table_.Remove(id)) KillTimer(window_, static_cast<UINT_PTR>(id));
}

LRESULT CALLBACK Win32Countdowns::WindowProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_TIMER) {
    auto* self = WindowObject<Win32Countdowns>(window);
    // A stopped countdown's WM_TIMER may still be queued: the table drops it. A thread timer
    // repeats, so a one-shot's is killed once it ran out.
    if (self != nullptr) {
      self->table_.Elapsed(static_cast<CountdownId>(wparam), [window](CountdownId ended) {
        KillTimer(window, static_cast<UINT_PTR>(ended));
      });
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tk
