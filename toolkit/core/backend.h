#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control.h"
#include "errors.h"
#include "resources.h"
#include "timer.h"

namespace tk {

class TForm;

// The native side of one form: its window and the native windows of its controls.
class FormPeer {
 public:
  FormPeer() = default;
  FormPeer(const FormPeer&) = delete;
  FormPeer& operator=(const FormPeer&) = delete;
  virtual ~FormPeer() = default;

  // A control's setting changed after the form was built; update what is on screen.
  virtual void ControlChanged(TControl&, Change) {}
  // Show the form in its normal state, with the focus on its first control in tab order.
  virtual void Show() {}
};

enum class ReportAnswer { Ok, Cancel };

// What the core needs from a windowing system. The core never reads a clock or talks to a
// window system itself: time, input and painting come from here. Every default is the safe
// one for a backend that lacks the feature.
class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  // Full path of the running executable; it names the application.
  virtual std::string ExecutablePath() const { return {}; }
  // Milliseconds since the system started, all 32 bits.
  virtual std::uint32_t TickCount() const { return 0; }

  virtual void SetApplicationIcon(const IconImages&) {}
  virtual std::unique_ptr<FormPeer> CreateFormPeer(TForm&) { return nullptr; }

  // Begins a periodic countdown that calls timer.Elapsed(id) each time `interval_ms` runs
  // out, from the event loop; returns 0 when no timer can be had.
  virtual CountdownId StartCountdown(TTimer&, std::uint32_t /*interval_ms*/) { return 0; }
  virtual void StopCountdown(CountdownId) {}

  // Shows the modal error report; timer ticks keep being dispatched while it is open.
  virtual ReportAnswer ShowErrorReport(const std::string& /*title*/, const std::string& /*text*/) {
    return ReportAnswer::Cancel;
  }

  // Runs until QuitEventLoop; a backend driven from outside returns at once.
  virtual void RunEventLoop() {}
  virtual void QuitEventLoop() {}

  // Ends the process at once with `status`. A backend that cannot throws ProcessExit.
  [[noreturn]] virtual void EndProcess(int status) { throw ProcessExit{status}; }
};

}  // namespace tk
