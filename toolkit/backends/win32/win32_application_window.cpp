#include "win32_application_window.h"

#include <stdexcept>

#include "win32_text.h"
#include "win32_window_class.h"

namespace tk {
namespace {

constexpr wchar_t kClassName[] = L"AimclickApplication";
// A caption and a system menu give it a task bar button with Restore, Minimise and Close.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;

// Whether `owner` owns the window, or owns a window that owns it, and so on. (Wine's
// GetAncestor with GA_ROOTOWNER stops at the first owner.)
bool OwnedBy(HWND window, HWND owner) {
  for (HWND up = GetWindow(window, GW_OWNER); up != nullptr; up = GetWindow(up, GW_OWNER)) {
    if (up == owner) return true;
  }
  return false;
}

}  // namespace

// EnumThreadWindows' callback: a named function, since a lambda cannot take the system's
// calling convention (stdcall on 32-bit Windows).
BOOL CALLBACK Win32ApplicationWindow::CollectOwnedWindow(HWND window, LPARAM data) {
  auto* self = reinterpret_cast<Win32ApplicationWindow*>(data);
  if (IsWindowVisible(window) && OwnedBy(window, self->window_)) {
    self->hidden_.push_back(window);  // topmost first
  }
  return TRUE;
}

Win32ApplicationWindow::Win32ApplicationWindow(const std::string& title) {
  RegisterWindowClass(kClassName);
  // Of no size, in the middle of the screen, where the system would animate its minimising.
  window_ = CreateWindowExW(0, kClassName, ToWide(title).c_str(), kStyle,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("Cannot create the window");
  AttachWindowProc(window_, this, &WindowProc);
}

Win32ApplicationWindow::~Win32ApplicationWindow() {
  AttachWindowProc(window_, nullptr, &WindowProc);  // its last messages go to no object
  DestroyWindow(window_);
}

HWND Win32ApplicationWindow::MainForm() const {
  return main_form_ != nullptr && IsWindow(main_form_) ? main_form_ : nullptr;
}

// Minimised from the form, the task bar or the system, it takes the form and the form's report
// with it, and brings them back when restored. Windows would hide and show owned windows by
// itself, but Wine leaves them be, and its window manager keeps them minimised.
void Win32ApplicationWindow::HideOwnedWindows() {
  EnumThreadWindows(GetCurrentThreadId(), &CollectOwnedWindow, reinterpret_cast<LPARAM>(this));
  for (HWND window : hidden_) ShowWindow(window, SW_HIDE);
}

void Win32ApplicationWindow::ShowHiddenWindows() {
  if (hidden_.empty()) return;
  // Bottom first, so that the report comes back above the form.
  for (auto window = hidden_.rbegin(); window != hidden_.rend(); ++window) {
    if (IsWindow(*window)) ShowWindow(*window, SW_SHOW);
  }
  hidden_.clear();
  ActivateForm();
}

// The form takes over, or the report it shows while it is disabled.
void Win32ApplicationWindow::ActivateForm() const {
  if (const HWND form = MainForm()) SetActiveWindow(GetLastActivePopup(form));
}

LRESULT CALLBACK Win32ApplicationWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam) {
  auto* self = WindowObject<Win32ApplicationWindow>(window);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT Win32ApplicationWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND form = MainForm();
  switch (message) {
    case WM_ACTIVATE:
      // Chosen from the task bar or Alt+Tab.
      if (form != nullptr && LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0) {
        ActivateForm();
        return 0;
      }
      break;
    case WM_MOUSEACTIVATE:
      // Of no size, it is never clicked on Windows. Wine asks this when the X window manager
      // focuses its X window (on the window's first showing, or a click on a Linux task bar
      // entry): the answer sends the focus to the form instead of through this window.
      return MA_NOACTIVATE;
    case WM_SIZE:
      if (wparam == SIZE_MINIMIZED) {
        HideOwnedWindows();
      } else {
        ShowHiddenWindows();
      }
      return 0;
    case WM_CLOSE:
      // The form decides, as for its own close button; while it is disabled by its report,
      // the report is brought forward instead. Never destroyed here: it owns the forms.
      if (form != nullptr && IsWindowEnabled(form)) {
        PostMessageW(form, WM_CLOSE, 0, 0);
      } else {
        ActivateForm();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace tk
