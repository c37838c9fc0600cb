#include "win32_countdowns.h"

#include <windows.h>

#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION  // Windows 10 1803 on; mingw-w64 lacks the name
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tk {
namespace {

constexpr UINT kExpired = WM_APP;  // wParam: the countdown's id
constexpr wchar_t kWindowClass[] = L"tk.Win32Countdowns";
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

std::int64_t Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// value × numerator / denominator without overflow, for values up to 2^32 seconds' worth.
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  return value / denominator * numerator + value % denominator * numerator / denominator;
}

std::int64_t CounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

struct Countdown {
  std::int64_t due = 0;       // performance-counter ticks; kNever once a one-shot has fired
  std::int64_t interval = 0;  // performance-counter ticks; 0 for a one-shot
  bool queued = false;        // an expiry is on its way to the GUI thread
  std::shared_ptr<const std::function<void(CountdownId)>> elapsed;  // a periodic's
  std::function<void()> call;                                       // a one-shot's
};

}  // namespace

class Win32Countdowns::Impl {
 public:
  Impl() : frequency_(CounterFrequency()) {
    window_ = CreateMessageWindow();
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
    if (timer_ == nullptr) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (window_ == nullptr || wake_ == nullptr || timer_ == nullptr) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    try {
      waiter_ = std::thread([this] { Wait(); });
    } catch (const std::system_error&) {
      // Without the thread there is no timer to give: every Start answers 0.
    }
  }

  ~Impl() {
    if (waiter_.joinable()) {
      {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
      }
      SetEvent(wake_);
      waiter_.join();
    }
    // Expiries still queued for the window go with it.
    if (window_ != nullptr) DestroyWindow(window_);
    if (timer_ != nullptr) CloseHandle(timer_);
    if (wake_ != nullptr) CloseHandle(wake_);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  CountdownId Start(std::uint32_t ms, bool periodic, Countdown countdown) {
    if (!waiter_.joinable()) return 0;
    const std::int64_t length = Scale(ms, frequency_, 1000);
    countdown.due = Now() + length;
    // A zero-length period would keep the thread busy; the shortest is one counter tick.
    if (periodic) countdown.interval = std::max<std::int64_t>(length, 1);
    CountdownId id = 0;
    {
      const std::lock_guard lock(mutex_);
      id = next_id_++;
      running_.emplace(id, std::move(countdown));
    }
    SetEvent(wake_);
    return id;
  }

  void Stop(CountdownId id) {
    const std::lock_guard lock(mutex_);
    running_.erase(id);
  }

 private:
  static HWND CreateMessageWindow() {
    static const ATOM window_class = [] {
      WNDCLASSEXW description{};
      description.cbSize = sizeof(description);
      description.lpfnWndProc = WindowProc;
      description.hInstance = GetModuleHandleW(nullptr);
      description.lpszClassName = kWindowClass;
      return RegisterClassExW(&description);
    }();
    if (window_class == 0) return nullptr;
    return CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kExpired) {
      if (auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        self->Deliver(static_cast<CountdownId>(wparam));
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  // On the GUI thread. The countdown may have been stopped since its expiry was queued.
  void Deliver(CountdownId id) {
    std::shared_ptr<const std::function<void(CountdownId)>> elapsed;
    std::function<void()> call;
    {
      const std::lock_guard lock(mutex_);
      const auto found = running_.find(id);
      if (found == running_.end()) return;
      Countdown& countdown = found->second;
      countdown.queued = false;  // before the call: a tick may nest in a modal loop it opens
      if (countdown.interval == 0) {
        call = std::move(countdown.call);
        running_.erase(found);
      } else {
        elapsed = countdown.elapsed;  // a callback that stops its countdown keeps its copy
      }
    }
    if (elapsed) {
      (*elapsed)(id);
    } else {
      call();
    }
  }

  // The waiting thread: posts each expiry as it falls due, and arms the timer for the next.
  void Wait() {
    const HANDLE signals[] = {wake_, timer_};
    std::unique_lock lock(mutex_);
    while (!quitting_) {
      const std::int64_t next = PostExpired(Now());
      lock.unlock();
      if (next != kNever) Arm(next);
      WaitForMultipleObjects(next == kNever ? 1 : 2, signals, FALSE, INFINITE);
      lock.lock();
    }
  }

  // Under the lock. Returns when the earliest countdown falls due, kNever with none.
  std::int64_t PostExpired(std::int64_t now) {
    std::int64_t next = kNever;
    for (auto& [id, countdown] : running_) {
      if (countdown.due <= now) {
        // Merged into the one already queued, if any; one that cannot be queued (the queue
        // is full) is tried again at the next expiry.
        if (!countdown.queued)
          countdown.queued = PostMessageW(window_, kExpired, static_cast<WPARAM>(id), 0) != 0;
        if (countdown.interval == 0) {
          countdown.due = countdown.queued ? kNever : now + frequency_ / 100;
        } else {
          countdown.due += countdown.interval;
          if (countdown.due <= now) countdown.due = now + countdown.interval;
        }
      }
      next = std::min(next, countdown.due);
    }
    return next;
  }

  void Arm(std::int64_t due) {
    // Relative time, in units of 100 ns, negative; at least one unit, so that it is relative.
    const std::int64_t ahead = std::max<std::int64_t>(due - Now(), 0);
    LARGE_INTEGER when;
    when.QuadPart = -std::max<std::int64_t>(Scale(ahead, 10'000'000, frequency_), 1);
    SetWaitableTimer(timer_, &when, 0, nullptr, nullptr, FALSE);
  }

  const std::int64_t frequency_;
  HWND window_ = nullptr;
  HANDLE wake_ = nullptr;
  HANDLE timer_ = nullptr;
  std::thread waiter_;

  std::mutex mutex_;  // guards what follows, shared by the GUI thread and the waiter
  bool quitting_ = false;
  std::map<CountdownId, Countdown> running_;
  CountdownId next_id_ = 1;
};

Win32Countdowns::Win32Countdowns() : impl_(std::make_unique<Impl>()) {}

Win32Countdowns::~Win32Countdowns() = default;

CountdownId Win32Countdowns::StartPeriodic(std::uint32_t interval_ms,
                                           std::function<void(CountdownId)> elapsed) {
  Countdown countdown;
  countdown.elapsed = std::make_shared<const std::function<void(CountdownId)>>(std::move(elapsed));
  return impl_->Start(interval_ms, true, std::move(countdown));
}

CountdownId Win32Countdowns::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  Countdown countdown;
  countdown.call = std::move(call);
  return impl_->Start(delay_ms, false, std::move(countdown));
}

void Win32Countdowns::Stop(CountdownId id) { impl_->Stop(id); }

}  // namespace tk
