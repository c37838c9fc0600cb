#pragma once

#include <windows.h>

namespace tk {

// The screen's scale, in dots per inch (96 is 100 %). The program is per-monitor DPI aware
// (its manifest): the layout's numbers are logical pixels, which a window lays out and draws
// at its monitor's DPI. The calls that know a DPI per window or per monitor came with Windows
// 10 (1607); before that the system's DPI stands for every monitor.
UINT SystemDpi();
UINT WindowDpi(HWND window);
// The system's message font, at that DPI.
HFONT CreateMessageFontFor(UINT dpi);
// The outer size of a window whose client area is `client`, at that DPI.
SIZE OuterSizeFor(SIZE client, DWORD style, UINT dpi);

// Logical pixels of the layout against the physical pixels of a screen of `dpi`.
struct DpiScale {
  UINT dpi = 96;
  int ToPhysical(int logical) const;
  // The logical pixel a physical one lies in.
  int ToLogical(int physical) const;
  // Rounded up, so that what covers a number of physical pixels is not cut.
  int ToLogicalCeil(int physical) const;
};

}  // namespace tk
