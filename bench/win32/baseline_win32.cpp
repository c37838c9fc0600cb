// The yardstick for the game's start-up under Wine: a plain Win32 window with the same
// controls at the same places (a score box, two buttons, the label's text painted in the
// message font), built in code, and nothing else.
#include <windows.h>

namespace {

constexpr wchar_t kLabel[] = L"\u0418\u043d\u0442\u0435\u0440\u0432\u0430\u043b: ";
// Set in wWinMain before any window exists, because both WM_PAINT and Child read it.
HFONT font = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint also validates the update region; without that, WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      TextOutW(dc, 504, 24, kLabel, static_cast<int>(wcslen(kLabel)));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// `place` is not a true rectangle: right and bottom hold width and height, so {504, 0, 80, 21} is
// 80 wide and 21 high.
HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, RECT place) {
  HWND child = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right, place.bottom, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  // Controls do not inherit the parent's font, so each one is told; FALSE asks for no immediate
  // redraw.
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font = CreateFontIndirectW(&metrics.lfMessageFont);

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour passed as a class brush must be its index plus one.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"BaselineForm";
  RegisterClassW(&window_class);

  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // Starts as the client area, 139 by 353; the adjustment moves all sides outwards, possibly below
  // zero, so the window's size is taken from differences.
  RECT outer{0, 0, 139, 353};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  HWND window =
      CreateWindowExW(0, L"BaselineForm", L"Form1", kStyle, 301, 160, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  Child(window, L"EDIT", L"0", WS_BORDER | ES_AUTOHSCROLL, {504, 0, 80, 21});
  Child(window, L"BUTTON", L"Button1", BS_PUSHBUTTON, {512, 504, 24, 23});
  Child(window, L"BUTTON", L"Button2", BS_PUSHBUTTON, {584, 0, 75, 25});
  ShowWindow(window, SW_SHOWNORMAL);
  // Sends the pending WM_PAINT straight to WindowProc, before the loop starts.
  UpdateWindow(window);

  MSG message{};
  // WM_QUIT, posted on WM_DESTROY, yields 0 and an error yields -1; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
