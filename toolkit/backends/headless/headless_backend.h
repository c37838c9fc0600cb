#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../core/backend.h"
#include "../../core/button.h"
#include "../../core/edit.h"
#include "../../core/form.h"
#include "../../core/image.h"

namespace tk {

// A backend without windows, for tests. Time is a virtual clock that only Advance moves;
// user actions are injected as calls; error reports are answered by a script and recorded.
class HeadlessBackend : public Backend {
 public:
  struct Report {
    std::string title;
    std::string text;
  };
  enum class Key { Tab, ShiftTab, Space, Enter, Left, Right, Up, Down };

  explicit HeadlessBackend(std::string executable_path = "/usr/games/aimclick",
                           std::uint32_t boot_tick_count = 1000);

  // --- Backend
  std::string ExecutablePath() const override { return executable_path_; }
  std::uint32_t TickCount() const override;
  void SetApplicationIcon(const IconImages& icon) override { icon_ = icon; }
  std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) override;
  CountdownId StartCountdown(TTimer& timer, std::uint32_t interval_ms) override;
  void StopCountdown(CountdownId id) override;
  ReportAnswer ShowErrorReport(const std::string& title, const std::string& text) override;
  void QuitEventLoop() override { loop_quit_ = true; }

  // --- the virtual clock
  // Moves the clock forward by `ms`, running every tick that falls due, in order.
  void Advance(std::uint64_t ms);
  std::uint64_t Now() const { return now_; }
  // When refusing, every request for a new countdown fails as if no timer were left.
  void RefuseTimers(bool refuse) { refuse_timers_ = refuse; }
  std::size_t RunningCountdowns() const { return countdowns_.size(); }
  // Milliseconds until `timer` next ticks, or nothing when it has no countdown.
  std::optional<std::uint64_t> UntilTick(const TTimer& timer) const;

  // --- the user
  void Click(TControl& control);
  void Edit(TEdit& edit, std::string text);
  void PressKey(Key key);
  void Close(TForm& form);
  TWinControl* Focused() const { return focused_; }

  // --- the error report: `answer` decides each one (OK when unset); `reports` lists them all.
  std::function<ReportAnswer(const Report&)> answer;
  std::vector<Report> reports;
  bool ReportOpen() const { return report_depth_ > 0; }

  // --- the process
  bool LoopQuit() const { return loop_quit_; }
  std::optional<int> ExitStatus() const { return exit_status_; }
  const IconImages& Icon() const { return icon_; }
  // The native-side record of how many times each control changed, by kind.
  int ChangesSeen(const TControl& control, Change what) const;

 private:
  struct Countdown {
    CountdownId id;
    TTimer* timer;
    std::uint64_t interval;
    std::uint64_t due;
  };
  struct Seen {
    const TControl* control;
    Change what;
  };
  class Peer;

  // Runs one injected action; a ProcessExit thrown inside it ends the simulated process.
  template <class F>
  void Inject(F&& action);

  std::string executable_path_;
  std::uint32_t boot_tick_count_;
  std::uint64_t now_ = 0;
  CountdownId next_id_ = 1;
  std::vector<Countdown> countdowns_;
  bool refuse_timers_ = false;
  int report_depth_ = 0;
  bool loop_quit_ = false;
  std::optional<int> exit_status_;
  IconImages icon_;
  TForm* form_ = nullptr;
  TWinControl* focused_ = nullptr;
  std::vector<Seen> seen_;
};

}  // namespace tk
