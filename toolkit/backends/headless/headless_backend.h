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
#include "../../core/countdown_table.h"
#include "../../core/edit.h"
#include "../../core/errors.h"
#include "../../core/form.h"
#include "../../core/image.h"
#include "../../core/keys.h"

namespace tk {

// A backend without windows, for tests. Time is a virtual clock that only Advance moves;
// user actions are injected as calls; error reports are answered by a script, at once as a
// desktop message box answers, or later as a page's dialog does, and recorded.
class HeadlessBackend : public Backend {
 public:
  struct Report {
    std::string title;
    std::string text;     // the whole report
    std::string shown;    // what the box shows of it
    std::string details;  // what its details show; empty when it is shown whole
    std::string copy;     // what Ctrl+C on it copies
  };
  // A key as the user strikes it, Shift+Tab one of its own; PressKey turns it into a tk::Key.
  enum class Keystroke { Tab, ShiftTab, Space, Enter, Left, Right, Up, Down };
  // Text is measured as if every character were this wide and every line this high.
  static constexpr TSize kCharacterCell{6, 13};

  explicit HeadlessBackend(std::string executable_path = "/usr/games/aimclick",
                           std::uint32_t boot_tick_count = 1000);

  // --- Backend
  std::string ApplicationName() const override;
  std::uint32_t TickCount() const override;
  void SetApplicationIcon(const IconImages& icon) override { icon_ = icon; }
  std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) override;
  CountdownId StartCountdown(TTimer& timer, std::uint32_t interval_ms) override;
  CountdownId StartOneShot(std::uint32_t delay_ms, std::function<void()> call) override;
  void StopCountdown(CountdownId id) override;
  void OpenErrorReport(const ErrorReport& report, ReportAnswered answered) override;
  // Driven from outside: the test is the event loop, so this returns at once.
  void RunEventLoop() override {}
  void QuitEventLoop() override { loop_quit_ = true; }
  // Ends the simulated process: throws ProcessExit, which the injected action that caused it
  // catches, so nothing after it runs, as in a process that exits.
  void EndProgram(int status) override { throw ProcessExit{status}; }

  // --- the virtual clock
  // Moves the clock forward by `ms`, running every tick that falls due, in order.
  void Advance(std::uint64_t ms);
  // When refusing, every request for a new countdown fails as if no timer were left.
  void RefuseTimers(bool refuse) { refuse_timers_ = refuse; }
  std::size_t RunningCountdowns() const { return countdowns_.size(); }
  // Milliseconds until `timer` next ticks, or nothing when it has no countdown.
  std::optional<std::uint64_t> UntilTick(const TTimer& timer) const;

  // --- the user
  // A click on a native control, wherever it lies; it takes the focus.
  void Click(TWinControl& control);
  // A click at (x, y) of the shown form's client area: on the topmost native control there,
  // or else on the surface, where the core finds the drawn control.
  void ClickAt(int x, int y);
  // The mouse button going down at one point and up at another, as ClickAt aims each.
  void PressAt(int x, int y);
  void ReleaseAt(int x, int y);
  // An editing action that leaves `text` in the box, which takes the focus; the caret ends
  // up after the text.
  void Edit(TEdit& edit, std::string text);
  // Types `characters` into the focused box, one editing action each, over the selection or
  // at the caret.
  void Type(const std::string& characters);
  // A key pressed and released on the focused control: Tab and the arrows act on their
  // press; Space and Enter click a focused button once the release has waited
  // TButton::kRepeatGraceMs on the clock. In the box, Left and Right move the caret.
  void PressKey(Keystroke key, KeyModifiers modifiers = {});
  // A key going down or up on the focused control, with the windowing system's timestamp in
  // milliseconds: an auto-repeat is a KeyUp and a KeyDown of one timestamp.
  void KeyDown(Keystroke key, std::uint64_t time, KeyModifiers modifiers = {});
  void KeyUp(Keystroke key, std::uint64_t time, KeyModifiers modifiers = {});
  void Close(TForm& form);
  TWinControl* Focused() const { return focused_; }
  // The focused edit box's selected text; empty when nothing is selected.
  std::string SelectedText() const;

  // --- the error report: `answer` decides each one (OK when unset); `reports` lists them all.
  // With `answer_later`, a report stays open after it opened, and the program goes on, until
  // AnswerReport answers it.
  std::function<ReportAnswer(const Report&)> answer;
  bool answer_later = false;
  std::vector<Report> reports;
  bool ReportOpen() const { return report_depth_ > 0 || waiting_answer_ != nullptr; }
  void AnswerReport(ReportAnswer given);

  // --- the screen
  // How many times the native window of `control` moved, and how many times the core wrote
  // the text of the native box of `edit`.
  int NativeMoves(const TControl& control) const;
  int NativeTextWrites(const TEdit& edit) const;
  // Every area of the surface invalidated since the form was shown, in order.
  const std::vector<TRect>& Invalidated() const { return invalidated_; }
  // The text the native window of `edit` shows.
  std::string ShownText(const TEdit& edit) const;
  // Where the native window of `control` stands, as last placed.
  std::optional<TRect> NativeBounds(const TControl& control) const;
  // Whether the native button shows itself pressed down.
  bool ShownDown(const TButton& button) const;
  // The pixel at (x, y) of the shown form's surface, repainted where it was invalidated;
  // native controls are not drawn. 0xFFRRGGBB.
  std::uint32_t PixelAt(int x, int y);

  // --- the process
  bool LoopQuit() const { return loop_quit_; }
  std::optional<int> ExitStatus() const { return exit_status_; }
  const IconImages& Icon() const { return icon_; }

 private:
  // When a countdown of the table runs out next.
  struct Countdown {
    CountdownId id;
    std::uint64_t interval;  // 0 for a one-shot
    std::uint64_t due;
  };
  // What a native edit box holds besides its text.
  struct Box {
    std::string text;
    std::size_t caret = 0;
    bool all_selected = false;
  };
  class HeadlessFormPeer;
  class HeadlessFormPainter;

  // Runs one injected action; a ProcessExit thrown inside it ends the simulated process.
  template <class F>
  void Inject(F&& action);
  void Focus(TWinControl* control);
  TWinControl* NativeAt(int x, int y) const;
  void UserEdit(TEdit& edit, std::string text, std::size_t caret);
  // A key the core left to the focused native control.
  void NativeKey(Keystroke key);
  void Repaint();

  std::string executable_path_;
  std::uint32_t boot_tick_count_;
  std::uint64_t now_ = 0;
  CountdownTable table_;
  std::vector<Countdown> countdowns_;
  bool refuse_timers_ = false;
  int report_depth_ = 0;
  ReportAnswered waiting_answer_;
  bool loop_quit_ = false;
  std::optional<int> exit_status_;
  IconImages icon_;
  TForm* form_ = nullptr;
  std::vector<TWinControl*> natives_;  // bottom to top
  TWinControl* focused_ = nullptr;
  TWinControl* pressed_native_ = nullptr;
  bool surface_pressed_ = false;
  std::map<const TControl*, int> moves_;
  std::map<const TEdit*, int> text_writes_;
  std::map<const TEdit*, Box> boxes_;
  std::map<const TControl*, TRect> native_bounds_;
  std::map<const TButton*, bool> shown_down_;
  std::vector<TRect> invalidated_;
  std::vector<TRect> to_repaint_;
  std::vector<std::uint32_t> surface_;
};

}  // namespace tk
