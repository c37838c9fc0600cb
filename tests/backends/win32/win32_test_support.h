#pragma once

// What the Win32 suites do as a user and look for on screen.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

// Dispatches every message waiting, as the program's loop would; a WM_QUIT is dropped.
inline void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Dispatches messages as they come until `done` holds; false when `bound_ms` ran out first.
inline bool PumpUntil(const std::function<bool()>& done, int bound_ms = 10'000) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(bound_ms);
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<ULONGLONG>(end - now, 5)), QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

// Waits until a shown window is in the foreground, where keys from SendInput go; false when
// it never gets there. Under Wine the X focus follows the activation a moment later, and its
// arrival releases every key SendInput holds down (an Alt or Ctrl held for the next key would
// be lost), so that moment is waited out too.
inline bool WaitForKeys(HWND window) {
  const auto foreground = [window] { return GetForegroundWindow() == window; };
  // The window manager activates a new window; should it not, the test does as a click would.
  if (!PumpUntil(foreground, 2000)) SetForegroundWindow(window);
  if (!PumpUntil(foreground, 5000)) return false;
  constexpr int kXFocusMs = 300;
  PumpUntil([] { return false; }, kXFocusMs);
  return true;
}

// EnumThreadWindows' callback for OpenMessageBox. A named function: a lambda cannot take the
// system's calling convention (stdcall on 32-bit Windows).
inline BOOL CALLBACK KeepIfOpenMessageBox(HWND window, LPARAM data) {
  wchar_t name[16]{};
  GetClassNameW(window, name, 16);
  if (!IsWindowVisible(window) || std::wstring_view(name) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(data) = window;
  return FALSE;
}

// The message box this thread has open and showing (dialog class #32770), or null.
inline HWND OpenMessageBox() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &KeepIfOpenMessageBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Types one UTF-16 unit: its key going down and up, as a keyboard that has it sends them.
inline void SendUnicodeStroke(wchar_t unit) {
  INPUT strokes[2]{};
  for (INPUT& stroke : strokes) {
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wScan = unit;
    stroke.ki.dwFlags = KEYEVENTF_UNICODE;
  }
  strokes[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(2, strokes, sizeof(INPUT));
}

// One key event with the given timestamp in milliseconds (0: now), left to whatever message
// loop runs next.
inline void SendKeyStroke(WORD virtual_key, DWORD flags = 0, std::uint64_t time = 0) {
  INPUT stroke{};
  stroke.type = INPUT_KEYBOARD;
  stroke.ki.wVk = virtual_key;
  stroke.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
  stroke.ki.dwFlags = flags;
  stroke.ki.time = static_cast<DWORD>(time);
  SendInput(1, &stroke, sizeof stroke);
}
