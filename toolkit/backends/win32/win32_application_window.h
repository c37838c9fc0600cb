#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tk {

// The window the task bar and Alt+Tab show for the application: titled with the application's
// title, it owns the forms' windows, which therefore have no task bar button of their own and
// keep their captions. It has no size, so nothing of it is ever seen; it hands activation to
// the main form, minimises for it and passes a close on to it.
class Win32ApplicationWindow {
 public:
  explicit Win32ApplicationWindow(const std::string& title);
  ~Win32ApplicationWindow();
  Win32ApplicationWindow(const Win32ApplicationWindow&) = delete;
  Win32ApplicationWindow& operator=(const Win32ApplicationWindow&) = delete;

  HWND Handle() const { return window_; }
  void SetMainForm(HWND form) { main_form_ = form; }
  // The main form's window while it exists, or null.
  HWND MainForm() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static BOOL CALLBACK CollectOwnedWindow(HWND window, LPARAM data);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void ActivateForm() const;
  void HideOwnedWindows();
  void ShowHiddenWindows();

  HWND window_ = nullptr;
  HWND main_form_ = nullptr;
  std::vector<HWND> hidden_;  // hidden by the minimising, shown again by the restoring
};

}  // namespace tk
