/*
 * Registers window classes and hands a finished window's messages over to an object's own
 * procedure.
 */
#include "win32_window_class.h"

namespace tk {

void RegisterWindowClass(const wchar_t* name, HCURSOR cursor) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = cursor;
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
}

void AttachWindowProc(HWND window, void* self, WNDPROC proc) {
  // The object is stored before the procedure changes, so `proc` finds it from its first message
  // on.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

}  // namespace tk
