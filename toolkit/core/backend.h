#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "control.h"
#include "errors.h"
#include "geometry.h"
#include "resources.h"
#include "timer.h"

namespace tk {

class TForm;

// The native side of one form: its window and the native windows of its controls. Every
// real backend provides all of it; the rules of stacking, hit-testing, focus order and when
// a control moves live in the core, which calls in here with its decisions.
class FormPeer {
 public:
  FormPeer() = default;
  FormPeer(const FormPeer&) = delete;
  FormPeer& operator=(const FormPeer&) = delete;
  virtual ~FormPeer() = default;

  // Shows the window in its normal state. The core gives the first focus right after.
  virtual void Show() = 0;
  // A control's text, colour or picture changed; update what is on screen at once, or repaint
  // the drawn controls from the event loop (see events::Paint in backend_events.h).
  virtual void ControlChanged(TControl& control, Change what) = 0;
  // Controls that moved. The core hands them over once, after the outermost handler that
  // moved them has returned, so a control is never seen or clicked halfway.
  virtual void BoundsChanged(std::span<TControl* const> controls) = 0;
  // Moves the keyboard focus to `control`; an edit box focused this way has its whole text
  // selected, so typing replaces it.
  virtual void Focus(TWinControl& control) = 0;
  // The size of one line of `text` in the form's font; a label's size follows its caption.
  virtual TSize TextExtent(std::string_view text) const = 0;
};

enum class ReportAnswer { Ok, Cancel };

// What the core needs from a windowing system. The core never reads a clock or talks to a
// window system itself: time, input and painting come from here, and come back into the core
// only through the calls of backend_events.h.
class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  // Full path of the running executable; it names the application.
  virtual std::string ExecutablePath() const = 0;
  // Milliseconds since the system started, all 32 bits.
  virtual std::uint32_t TickCount() const = 0;

  virtual void SetApplicationIcon(const IconImages& icon) = 0;
  virtual std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) = 0;

  // Begins a periodic countdown that reports CountdownElapsed(timer, id) each time
  // `interval_ms` runs out, from the event loop; returns 0 when no timer can be had.
  virtual CountdownId StartCountdown(TTimer& timer, std::uint32_t interval_ms) = 0;
  virtual void StopCountdown(CountdownId id) = 0;

  // Shows the modal error report; timer ticks keep being dispatched while it is open.
  virtual ReportAnswer ShowErrorReport(const std::string& title, const std::string& text) = 0;

  // Dispatches events until QuitEventLoop.
  virtual void RunEventLoop() = 0;
  virtual void QuitEventLoop() = 0;

  // Ends the process at once with `status`.
  [[noreturn]] virtual void EndProcess(int status) = 0;
};

}  // namespace tk
