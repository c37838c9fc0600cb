#pragma once

#include <windows.h>

#include "../../core/resources.h"

namespace tk {

// The application's icon as a window's big (title bar, Alt+Tab) and small (caption, task bar)
// icons, made from the images the program carries at the sizes the system asks for.
class Win32Icon {
 public:
  explicit Win32Icon(const IconImages& images);
  ~Win32Icon();
  Win32Icon(const Win32Icon&) = delete;
  Win32Icon& operator=(const Win32Icon&) = delete;

  void SetOn(HWND window) const;

 private:
  HICON big_ = nullptr;
  HICON small_ = nullptr;
};

}  // namespace tk
