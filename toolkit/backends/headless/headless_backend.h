#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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
  // Text is measured as if every character were this wide and every line this high.
  static constexpr TSize kCharacterCell{6, 13};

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
  // Driven from outside: the test is the event loop, so this returns at once.
  void RunEventLoop() override {}
  void QuitEventLoop() override { loop_quit_ = true; }
  // Throws ProcessExit, which the injected action that caused it catches.
  [[noreturn]] void EndProcess(int status) override { throw ProcessExit{status}; }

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
  // A click on a control, native or drawn, wherever it lies.
  void Click(TControl& control);
  // A click on the shown form's surface at (x, y), which reaches the drawn control there.
  void ClickAt(int x, int y);
  // An editing action that leaves `text` in the box, which takes the focus.
  void Edit(TEdit& edit, std::string text);
  void PressKey(Key key);
  void Close(TForm& form);
  TWinControl* Focused() const { return focused_; }
  // The focused edit box's selected text; empty when nothing is selected.
  std::string SelectedText() const;

  // --- the error report: `answer` decides each one (OK when unset); `reports` lists them all.
  std::function<ReportAnswer(const Report&)> answer;
  std::vector<Report> reports;
  bool ReportOpen() const { return report_depth_ > 0; }

  // --- the screen
  // How many times the peer was told that `control` changed in this way.
  int ChangesSeen(const TControl& control, Change what) const;
  // The text the native window of `edit` shows.
  std::string ShownText(const TEdit& edit) const;
  // Where the native window of `control` stands, as last placed.
  std::optional<TRect> NativeBounds(const TControl& control) const;
  // The pixel at (x, y) of the shown form's surface, repainted where it was invalidated;
  // native controls are not drawn. 0xFFRRGGBB.
  std::uint32_t PixelAt(int x, int y);

  // --- the process
  bool LoopQuit() const { return loop_quit_; }
  std::optional<int> ExitStatus() const { return exit_status_; }
  const IconImages& Icon() const { return icon_; }

 private:
  struct Countdown {
    CountdownId id;
    TTimer* timer;
    std::uint64_t interval;
    std::uint64_t due;
  };
  class Peer;
  class Surface;

  // Runs one injected action; a ProcessExit thrown inside it ends the simulated process.
  template <class F>
  void Inject(F&& action);
  void Focus(TWinControl* control);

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
  bool text_selected_ = false;
  std::map<const TControl*, std::array<int, 4>> changes_seen_;  // by Change
  std::map<const TControl*, TRect> native_bounds_;
  std::map<const TEdit*, std::string> shown_texts_;
  std::vector<std::uint32_t> surface_;
  bool surface_valid_ = false;
};

}  // namespace tk
