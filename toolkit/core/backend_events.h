#pragma once

#include <cstdint>
#include <string>

#include "drawn_controls.h"
#include "keys.h"
#include "timer.h"

namespace tk {

class TEdit;
class TForm;
class TWinControl;

// Every call a backend makes into the core, besides the answer to an error report, which
// goes to the ReportAnswered that Backend::OpenErrorReport was handed. Each one that can run
// a handler runs it through the application's dispatch point, so no failure comes back out
// of here; only ProcessExit leaves, on a backend whose EndProgram throws it.
namespace events {

// The user clicked a native control (an edit box or a button), by the platform's own rules.
void Click(TWinControl& control);

// The primary mouse button went down or up at (x, y) of the form's surface, where no native
// control lies; or a press was lost before its release (the platform took the mouse away).
// The core decides which drawn control, if any, that clicks.
void PointerDown(TForm& form, int x, int y);
void PointerUp(TForm& form, int x, int y);
void PointerCancel(TForm& form);

// An editing action of the user (a typed character, a deletion, cut, paste, undo) changed
// the box's text to `text`. What the box reports while the core writes to it is ignored.
void UserEdit(TEdit& edit, std::string text);

// A key went down or up while `focused` had the focus; `time` is the windowing system's
// timestamp of the key event in milliseconds, `mark` what the platform says of its
// auto-repeat (a platform that marks repeats lets a button click on the release at once).
// Hand over every event, auto-repeats too. True
// when the core took the key, which the native control must then not see: a focus key moves
// the focus (through FormPeer::Focus), and Space or Enter clicks a focused button once per
// physical press, on its release.
bool KeyDown(TWinControl& focused, Key key, KeyModifiers modifiers, std::uint64_t time,
             RepeatMark mark);
bool KeyUp(TWinControl& focused, Key key, KeyModifiers modifiers, std::uint64_t time,
           RepeatMark mark);

// `control` lost the keyboard focus.
void FocusLeft(TWinControl& control);

// The user asked to close the form's window (close box, system menu, keyboard shortcut).
void CloseRequest(TForm& form);

// The form's surface needs painting: draws its drawn controls through `painter`, bottom to
// top. The backend paints the background first and clips to what it must repaint.
void Paint(const TForm& form, FormPainter& painter);

}  // namespace events
}  // namespace tk
