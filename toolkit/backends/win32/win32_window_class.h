#pragma once

#include <windows.h>

namespace tk {

// The plumbing every window of this program shares: a class registered once, and an object
// that takes the window's messages once it is made.

// Registers a class whose windows start with the default procedure; registering it again
// fails harmlessly. `cursor` may be null.
void RegisterWindowClass(const wchar_t* name, HCURSOR cursor = nullptr);

// From now on the window's messages go to `proc`, which finds `self` with WindowObject.
void AttachWindowProc(HWND window, void* self, WNDPROC proc);

// The object attached to the window, or null when none is.
template <class T>
T* WindowObject(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace tk
