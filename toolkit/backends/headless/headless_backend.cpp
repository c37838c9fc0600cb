#include "headless_backend.h"

#include <algorithm>

#include "../../core/application.h"
#include "../../core/errors.h"

namespace tk {

class HeadlessBackend::Peer : public FormPeer {
 public:
  Peer(HeadlessBackend& backend, TForm& form) : backend_(backend), form_(form) {}
  ~Peer() override {
    if (backend_.form_ == &form_) {
      backend_.form_ = nullptr;
      backend_.focused_ = nullptr;
    }
  }
  void ControlChanged(TControl& control, Change what) override {
    backend_.seen_.push_back({&control, what});
  }
  void Show() override {
    backend_.form_ = &form_;
    const auto order = form_.TabOrderControls();
    backend_.focused_ = order.empty() ? nullptr : order.front();
  }

 private:
  HeadlessBackend& backend_;
  TForm& form_;
};

HeadlessBackend::HeadlessBackend(std::string executable_path, std::uint32_t boot_tick_count)
    : executable_path_(std::move(executable_path)), boot_tick_count_(boot_tick_count) {}

std::uint32_t HeadlessBackend::TickCount() const {
  return static_cast<std::uint32_t>(boot_tick_count_ + now_);
}

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<Peer>(*this, form);
}

CountdownId HeadlessBackend::StartCountdown(TTimer& timer, std::uint32_t interval_ms) {
  if (refuse_timers_) return 0;
  const CountdownId id = next_id_++;
  countdowns_.push_back({id, &timer, interval_ms, now_ + interval_ms});
  return id;
}

void HeadlessBackend::StopCountdown(CountdownId id) {
  std::erase_if(countdowns_, [id](const Countdown& c) { return c.id == id; });
}

std::optional<std::uint64_t> HeadlessBackend::UntilTick(const TTimer& timer) const {
  for (const Countdown& c : countdowns_) {
    if (c.id == timer.Countdown()) return c.due - now_;
  }
  return std::nullopt;
}

ReportAnswer HeadlessBackend::ShowErrorReport(const std::string& title, const std::string& text) {
  reports.push_back({title, text});
  ++report_depth_;
  struct Close {
    int& depth;
    ~Close() { --depth; }
  } close{report_depth_};
  return answer ? answer(reports.back()) : ReportAnswer::Ok;
}

template <class F>
void HeadlessBackend::Inject(F&& action) {
  if (exit_status_ || loop_quit_) return;
  try {
    action();
  } catch (const ProcessExit& exit) {
    exit_status_ = exit.status;
    countdowns_.clear();
  }
}

void HeadlessBackend::Advance(std::uint64_t ms) {
  const std::uint64_t end = now_ + ms;
  while (!exit_status_ && !loop_quit_) {
    // The earliest due countdown; among equals the one begun first.
    const auto next = std::min_element(countdowns_.begin(), countdowns_.end(),
                                       [](const Countdown& a, const Countdown& b) {
                                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                                       });
    if (next == countdowns_.end() || next->due > end) break;
    now_ = next->due;
    next->due += next->interval;
    TTimer* timer = next->timer;
    const CountdownId id = next->id;
    Inject([timer, id] { timer->Elapsed(id); });
  }
  if (!exit_status_) now_ = std::max(now_, end);
}

void HeadlessBackend::Click(TControl& control) {
  if (auto* win = dynamic_cast<TWinControl*>(&control)) focused_ = win;
  Inject([&control] { control.Click(); });
}

void HeadlessBackend::Edit(TEdit& edit, std::string text) {
  focused_ = &edit;
  Inject([&edit, &text] { edit.UserEdited(std::move(text)); });
}

void HeadlessBackend::PressKey(Key key) {
  if (form_ == nullptr || focused_ == nullptr) return;
  const auto order = form_->TabOrderControls();
  const auto at = std::find(order.begin(), order.end(), focused_);
  const auto step = [&](bool forward) {
    const auto index = static_cast<std::size_t>(at - order.begin());
    focused_ = order[(index + (forward ? 1 : order.size() - 1)) % order.size()];
  };
  auto* button = dynamic_cast<TButton*>(focused_);
  switch (key) {
    case Key::Tab:
      step(true);
      break;
    case Key::ShiftTab:
      step(false);
      break;
    case Key::Right:
    case Key::Down:
      if (button != nullptr) step(true);  // in the edit box the arrows move the caret
      break;
    case Key::Left:
    case Key::Up:
      if (button != nullptr) step(false);
      break;
    case Key::Space:
    case Key::Enter:
      if (button != nullptr) Inject([button] { button->Click(); });
      break;
  }
}

void HeadlessBackend::Close(TForm& form) {
  Inject([&form] { form.CloseRequested(); });
}

int HeadlessBackend::ChangesSeen(const TControl& control, Change what) const {
  return static_cast<int>(std::count_if(seen_.begin(), seen_.end(), [&](const Seen& s) {
    return s.control == &control && s.what == what;
  }));
}

}  // namespace tk
