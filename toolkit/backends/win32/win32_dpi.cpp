#include "win32_dpi.h"

namespace tk {
namespace {

constexpr UINT kBaseDpi = 96;

// A function of user32 that older Windows lacks, or nullptr there.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // Through void (*)(): a FARPROC is cast to the function's real type.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Both round towards minus infinity or plus infinity, so that the mapping is the same on
// either side of the origin (a control may begin left of the client area). Denominators are
// positive.
int FloorDiv(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return static_cast<int>(quotient);
}

int CeilDiv(long long numerator, long long denominator) {
  return -FloorDiv(-numerator, denominator);
}

}  // namespace

UINT SystemDpi() {
  static const auto for_system = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
  if (for_system != nullptr) return for_system();
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

UINT WindowDpi(HWND window) {
  static const auto for_window = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  const UINT dpi = for_window != nullptr ? for_window(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

HFONT CreateMessageFontFor(UINT dpi) {
  static const auto for_dpi =
      User32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (for_dpi != nullptr && for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  // The system's metrics are at the system's DPI.
  metrics.lfMessageFont.lfHeight =
      MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

SIZE OuterSizeFor(SIZE client, DWORD style, UINT dpi) {
  static const auto for_dpi =
      User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT outer{0, 0, client.cx, client.cy};
  if (for_dpi == nullptr || !for_dpi(&outer, style, FALSE, 0, dpi)) {
    AdjustWindowRectEx(&outer, style, FALSE, 0);
  }
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// Rounded half up: MulDiv would round half away from zero, which shifts negative places.
int DpiScale::ToPhysical(int logical) const {
  return FloorDiv(static_cast<long long>(logical) * dpi + kBaseDpi / 2, kBaseDpi);
}

// The logical pixel l with ToPhysical(l) <= physical < ToPhysical(l + 1), that is the largest l
// below (physical + 1/2) * 96 / dpi.
int DpiScale::ToLogical(int physical) const {
  return CeilDiv((2 * static_cast<long long>(physical) + 1) * kBaseDpi, 2LL * dpi) - 1;
}

int DpiScale::ToLogicalCeil(int physical) const {
  return CeilDiv(static_cast<long long>(physical) * kBaseDpi, dpi);
}

}  // namespace tk
