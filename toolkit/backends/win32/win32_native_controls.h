#pragma once

#include <windows.h>

#include <functional>

#include "../../core/control.h"

namespace tk {

// A form's native child window for an edit box (EDIT) or a push button (BUTTON). Its keys go
// down and up to the core with their message times, and those the core takes (the focus
// keys, and Space and Enter on a button) never reach the control, so the button's own
// handling of them (a click on Space's release) never runs. Nothing here relies on
// IsDialogMessage.
//
// An EDIT pastes with the clipboard open and sends its EN_CHANGE before closing it; a report
// opened from that change would keep the clipboard shut for every program (its own Ctrl+C
// among them) until answered. So while the box pastes, its form holds the change back
// (change_held), and the box sends it again once the paste is done.
struct NativeControl {
  TWinControl& control;
  std::function<void(HWND)> took_focus;  // tells the form which of its windows has the focus
  bool pasting = false;
  bool change_held = false;
};

// Creates the native window of `native.control` (an edit box or a button; nullptr for any
// other control) as a child of `parent`, with `font`. The NativeControl must outlive it.
HWND CreateNativeControl(HWND parent, NativeControl& native, HFONT font);

}  // namespace tk
