#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/logging_form.h"
#include "toolkit/core/backend.h"
#include "toolkit/core/button.h"
#include "toolkit/core/geometry.h"

// What a conformance case does to a backend, and what it reads back from the screen. Each
// backend has one driver; the cases are written once, against this.
class Driver {
 public:
  // A key as the user strikes it, with its modifier; each driver types it the platform's way.
  enum class Keystroke { Tab, ShiftTab, Left, Right, Up, Down, CtrlTab };
  using ClickKey = tk::ClickKey;
  // Answers an open error report; may run the event loop meanwhile, as a user takes time.
  using ReportAnswerer = std::function<tk::ReportAnswer(const std::string& text)>;

  Driver() = default;
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  virtual ~Driver() = default;

  // The application, with the conformance form built from its layout and shown.
  virtual tk::TApplication& App() = 0;
  virtual TLoggingForm& Form() = 0;

  // --- the user, through the windowing system
  virtual void Click(tk::TWinControl& control) = 0;
  // A click at (x, y) of the form's client area, on whatever lies there: the topmost native
  // control, or else the form's own surface.
  virtual void ClickAt(int x, int y) = 0;
  // The mouse button going down at one point of the form's surface, where no native control
  // lies, and up at another.
  virtual void PressAt(int x, int y) = 0;
  virtual void ReleaseAt(int x, int y) = 0;
  // Types `characters` into the focused box at its caret, one editing action each.
  virtual void Type(const std::string& characters) = 0;
  virtual void Press(Keystroke key) = 0;
  // Space or Enter going down or up on the focused control, with the windowing system's
  // timestamp in milliseconds.
  virtual void KeyDown(ClickKey key, std::uint64_t time) = 0;
  virtual void KeyUp(ClickKey key, std::uint64_t time) = 0;
  // The auto-repeat at `time` of the key held on the focused control, as the platform sends
  // it: X without detectable auto-repeat as an up and a down of one timestamp, the down a few
  // milliseconds late; others as a down (and on some an up) marked as a repeat.
  virtual void KeyRepeat(ClickKey key, std::uint64_t time) = 0;
  // True when the platform marks its repeats, so that a button clicks on the release itself.
  virtual bool MarksRepeats() const = 0;

  // --- time: the backend's own, virtual or real; cases never assert on durations
  // Runs the event loop until `done`, or until `bound_ms` have passed; returns done().
  virtual bool RunUntil(const std::function<bool()>& done, int bound_ms) = 0;
  virtual void RunFor(int ms) = 0;

  // --- the error report: `answer` decides each one, while it is open (OK when unset)
  virtual void AnswerReports(ReportAnswerer answer) = 0;
  // From inside `answer`, on the open report, as its user would: presses "Show Details..."
  // and reads what it shows (empty when the report has no such button); presses Ctrl+C and
  // reads the clipboard, with line breaks as "\n".
  virtual std::string ShowReportDetails() = 0;
  virtual std::string CopyReport() = 0;

  // --- what is on screen
  virtual const tk::TWinControl* Focused() = 0;
  virtual std::string SelectedText() = 0;
  virtual std::string ShownText(const tk::TEdit& edit) = 0;
  // How many times code wrote a new text into the native box of `edit` since it was shown.
  virtual int NativeTextWrites(const tk::TEdit& edit) = 0;
  virtual tk::TRect NativeBounds(const tk::TWinControl& control) = 0;
  // How many times the native window of `control` moved since the form was shown.
  virtual int NativeMoves(const tk::TWinControl& control) = 0;
  // Whether the native button shows itself pressed down.
  virtual bool ShownDown(const tk::TButton& button) = 0;
  // The colours of `area` of the form's client area as last painted, 0xRRGGBB, row by row.
  virtual std::vector<std::uint32_t> Pixels(const tk::TRect& area) = 0;
};

using DriverFactory = std::unique_ptr<Driver> (*)();

// The stored layout of the conformance form, for a driver's resources.
inline const tk::Resources& ConformanceResources() {
  static const tk::Resources resources{{{"TLoggingForm", kLoggingLayout}}, {}};
  return resources;
}
