#pragma once

#include <windows.h>

#include <functional>

#include "../../core/control.h"

namespace tk {

// A form's native child window for an edit box (EDIT) or a push button (BUTTON). Its focus
// keys (Tab, Shift+Tab, the arrows) go to the core, which moves the focus; on a button, Space
// and Enter go down and up to the core's button with their message times, and the button's
// own handling of them (a click on Space's release) never runs, so a press clicks once.
// Nothing here relies on IsDialogMessage.
struct NativeControl {
  TWinControl& control;
  std::function<void(HWND)> took_focus;  // tells the form which of its windows has the focus
};

// Creates the native window of `native.control` (an edit box or a button; nullptr for any
// other control) as a child of `parent`, with `font`. The NativeControl must outlive it.
HWND CreateNativeControl(HWND parent, NativeControl& native, HFONT font);

}  // namespace tk
