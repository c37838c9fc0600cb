/*
 * Delivers periodic ticks on the calling thread through one of three interchangeable timers,
 * chosen by name. Two of them own a message-only window whose procedure runs the callback, so
 * their ticks arrive only while the thread that called Start dispatches messages, a modal box's
 * own loop included. Start prepares what the source needs, calls armed and then arms the timer;
 * Stop belongs after a Start that succeeded.
 */
#include "tick_sources.h"

#include <windows.h>

#include <atomic>
#include <thread>

#include "toolkit/backends/win32/win32_countdowns.h"
#include "toolkit/backends/win32/win32_window_class.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr UINT kTick = WM_APP;
constexpr wchar_t kWindowClass[] = L"tick_bench.TickWindow";

// A message-only window that calls `tick` for WM_TIMER and for kTick.
class TickWindow {
 public:
  explicit TickWindow(std::function<void()> tick) : tick_(std::move(tick)) {
    tk::RegisterWindowClass(kWindowClass);
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // Attached only once the window exists, so the messages CreateWindowExW sends while creating
    // it do not reach WindowProc.
    if (window_ != nullptr) tk::AttachWindowProc(window_, this, &WindowProc);
  }
  ~TickWindow() { DestroyWindow(window_); }
  // The window is tied to this object's address, so a copy or a move would leave it pointing at
  // the wrong one.
  TickWindow(const TickWindow&) = delete;
  TickWindow& operator=(const TickWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER || message == kTick) {
      if (auto* self = tk::WindowObject<TickWindow>(window)) self->tick_();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  std::function<void()> tick_;
  HWND window_ = nullptr;
};

class SetTimerSource : public TickSource {
 public:
  bool Start(std::uint32_t interval_ms, std::function<void()> tick,
             const std::function<void()>& armed) override {
    window_ = std::make_unique<TickWindow>(std::move(tick));
    if (window_->Handle() == nullptr) return false;
    // The caller's clock starts before the timer is set, so the time spent arming counts as
    // lateness and does not make ticks look early.
    armed();
    return SetTimer(window_->Handle(), 1, interval_ms, nullptr) != 0;
  }
  void Stop() override {
    KillTimer(window_->Handle(), 1);
    window_.reset();
  }

 private:
  std::unique_ptr<TickWindow> window_;
};

class WaitableTimerSource : public TickSource {
 public:
  bool Start(std::uint32_t interval_ms, std::function<void()> tick,
             const std::function<void()>& armed) override {
    window_ = std::make_unique<TickWindow>(std::move(tick));
    // Without the manual-reset flag the timer resets itself when a wait is satisfied, so one
    // expiry is posted once.
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (window_->Handle() == nullptr || timer_ == nullptr || stop_ == nullptr) return false;
    waiter_ = std::thread([this, window = window_->Handle()] {
      // The lowest signalled index is returned, so with stop_ first a stop wins over an expiry
      // pending at the same moment. Any result but the timer's, a failed wait included, ends the
      // thread.
      const HANDLE signals[] = {stop_, timer_};
      while (WaitForMultipleObjects(2, signals, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        PostMessageW(window, kTick, 0, 0);
    });
    LARGE_INTEGER first;
    // A negative due time is relative and counts units of 100 ns: 600 ms becomes -6,000,000. The
    // period passed below is in plain milliseconds.
    first.QuadPart = -static_cast<LONGLONG>(interval_ms) * 10'000;
    armed();
    return SetWaitableTimer(timer_, &first, static_cast<LONG>(interval_ms), nullptr, nullptr,
                            FALSE) != 0;
  }
  void Stop() override {
    // The thread waits on both handles and posts to the window, so it has to be joined before they
    // are closed and the window is destroyed.
    SetEvent(stop_);
    if (waiter_.joinable()) waiter_.join();
    CloseHandle(timer_);
    CloseHandle(stop_);
    window_.reset();
  }

 private:
  std::unique_ptr<TickWindow> window_;
  HANDLE timer_ = nullptr;
  HANDLE stop_ = nullptr;
  std::thread waiter_;
};

class CountdownsSource : public TickSource {
 public:
  bool Start(std::uint32_t interval_ms, std::function<void()> tick,
             const std::function<void()>& armed) override {
    armed();
    id_ = countdowns_.StartPeriodic(interval_ms,
                                    [tick = std::move(tick)](tk::CountdownId) { tick(); });
    return id_ != 0;
  }
  void Stop() override { countdowns_.Stop(id_); }

 private:
  tk::Win32Countdowns countdowns_;
  tk::CountdownId id_ = 0;
};

}  // namespace

std::unique_ptr<TickSource> MakeTickSource(const std::string& name) {
  if (name == "settimer") return std::make_unique<SetTimerSource>();
  if (name == "waitable") return std::make_unique<WaitableTimerSource>();
  if (name == "countdowns") return std::make_unique<CountdownsSource>();
  return nullptr;
}
