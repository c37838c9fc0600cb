#pragma once

#include <string>

#include "drawn_controls.h"
#include "focus.h"
#include "timer.h"

namespace tk {

class TControl;
class TEdit;
class TForm;
class TWinControl;

// Every call a backend makes into the core. Each one that can run a handler runs it through
// the application's dispatch point, so no failure comes back out of here; only ProcessExit
// leaves, on a backend whose EndProcess throws.
namespace events {

// The user clicked `control`: a native control, or the drawn control that DrawnControlAt
// finds under the pointer (the topmost; a click on the play area goes to the image).
void Click(TControl& control);

// An editing action of the user (a typed character, a deletion, cut, paste, undo) changed
// the box's text to `text`.
void UserEdit(TEdit& edit, std::string text);

// A focus key went down while `focused` had the focus. True when the core moved the focus
// (through FormPeer::Focus); false when the key belongs to the native control.
bool FocusKeyDown(TWinControl& focused, FocusKey key);

// Countdown `id`, begun by Backend::StartCountdown for `timer`, ran out.
void CountdownElapsed(TTimer& timer, CountdownId id);

// The user asked to close the form's window (close box, system menu, keyboard shortcut).
void CloseRequest(TForm& form);

// The form's surface needs painting: draws its drawn controls through `painter`, bottom to
// top. The backend paints the background first and clips to what it must repaint.
void Paint(const TForm& form, FormPainter& painter);

}  // namespace events
}  // namespace tk
