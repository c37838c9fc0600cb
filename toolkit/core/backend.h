#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "control.h"
#include "geometry.h"
#include "resources.h"
#include "timer.h"

namespace tk {

class TButton;
class TEdit;
class TForm;

// The native side of one form: its window and the native windows of its controls. The core
// makes every decision (stacking, what to repaint, what the box shows, where a click goes,
// where the focus moves, when a control moves) and calls in here with it; a peer only
// carries it out on its platform.
class FormPeer {
 public:
  FormPeer() = default;
  FormPeer(const FormPeer&) = delete;
  FormPeer& operator=(const FormPeer&) = delete;
  virtual ~FormPeer() = default;

  // Creates the native window of an edit box or a button, at the control's place, showing its
  // text or caption. The core adds them bottom to top: each lies above those added before it.
  virtual void AddNative(TWinControl& control) = 0;
  // Shows the window in its normal state. The core gives the first focus right after.
  virtual void Show() = 0;
  // `area` of the form's surface must be painted again, from the event loop (see
  // events::Paint in backend_events.h).
  virtual void Invalidate(const TRect& area) = 0;
  // The native box must show `edit`'s text now, the caret after it. The core never writes the
  // text the box already shows, and ignores what the box reports as edited meanwhile.
  virtual void WriteText(TEdit& edit) = 0;
  // Native controls that moved. The core hands them over once, after the outermost handler
  // that moved them has returned, so a control is never seen or clicked halfway.
  virtual void BoundsChanged(std::span<TWinControl* const> controls) = 0;
  // Moves the keyboard focus to `control`; an edit box focused this way has its whole text
  // selected, so typing replaces it.
  virtual void Focus(TWinControl& control) = 0;
  // Shows `button` pressed down (a key is held on it) or up.
  virtual void ShowButtonDown(TButton& button, bool down) = 0;
  // The size of one line of `text` in the form's font; a label's size follows its caption.
  virtual TSize TextExtent(std::string_view text) const = 0;
};

enum class ReportAnswer { Ok, Cancel };

// An error report as the user is to see it; the core has shortened what would not fit.
struct ErrorReport {
  std::string title;    // the application's name
  std::string text;     // the message box's text
  std::string details;  // what "Show Details" shows; empty when `text` is the whole report
  std::string whole;    // the whole text, shortened in `text` and `details` when long
  // What Ctrl+C on the report puts on the clipboard, as desktop message boxes copy
  // themselves: title, text and buttons between dashed lines, then the whole text of a
  // shortened report, so a bug report can quote all of it.
  std::string copy;
};

// Takes the user's answer to an error report; call it once.
using ReportAnswered = std::function<void(ReportAnswer)>;

// What the core needs from a windowing system. The core never reads a clock or talks to a
// window system itself: time, input and painting come from here, and come back into the core
// only through the calls of backend_events.h.
class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  // The application's name, which titles the error report and the task bar entry: a desktop
  // program's executable file name without folder and extension (TitleFromExecutablePath), a
  // page's own name for the program.
  virtual std::string ApplicationName() const = 0;
  // Milliseconds since the system started, all 32 bits.
  virtual std::uint32_t TickCount() const = 0;

  virtual void SetApplicationIcon(const IconImages& icon) = 0;
  // A peer for `form`, which then adds its native controls (FormPeer::AddNative).
  virtual std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) = 0;

  // Begins a periodic countdown for `timer` that ticks it each time `interval_ms` runs out,
  // from the event loop; returns 0 when no timer can be had. The backend keeps its countdowns
  // in a CountdownTable (countdown_table.h), which gives the ids and takes every expiry.
  virtual CountdownId StartCountdown(TTimer& timer, std::uint32_t interval_ms) = 0;
  // Begins a countdown that calls `call` once, from the event loop, after `delay_ms`; returns
  // 0 when no timer can be had. StopCountdown cancels it before it runs.
  virtual CountdownId StartOneShot(std::uint32_t delay_ms, std::function<void()> call) = 0;
  // Stops a countdown: the table forgets it, so an expiry already queued does nothing.
  virtual void StopCountdown(CountdownId id) = 0;

  // Opens the modal error report: an error icon, OK (the default) and Cancel; Escape and
  // closing it answer Cancel. The answer goes to `answered`, from inside this call (a desktop
  // message box's own loop) or later from the event loop (a page's dialog). Timer ticks keep
  // being dispatched while it is open, and the form takes no input.
  virtual void OpenErrorReport(const ErrorReport& report, ReportAnswered answered) = 0;

  // Dispatches events until QuitEventLoop. Where the platform runs the loop itself once the
  // program's entry has returned (RunsLoopAfterEntry), it returns at once.
  virtual void RunEventLoop() = 0;
  virtual void QuitEventLoop() = 0;
  // True where the platform's loop runs only after the program's entry has returned (a page):
  // what the entry made must then outlive it (RunApplication keeps it).
  virtual bool RunsLoopAfterEntry() const { return false; }

  // Ends the program with `status`. A process ends at once and this never returns. Where a
  // program cannot end its process (a page), it stops every countdown, tells the user that the
  // program has ended, and returns; the core dispatches nothing after it.
  virtual void EndProgram(int status) = 0;
};

}  // namespace tk
