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
struct NativeControl {
  TWinControl& control;
  std::function<void(HWND)> took_focus;  // tells the form which of its windows has the focus
};

// Creates the native window of `native.control` (an edit box or a button; nullptr for any
// other control) as a child of `parent`, with `font`. The NativeControl must outlive it.
HWND CreateNativeControl(HWND parent, NativeControl& native, HFONT font);

}  // namespace tk
