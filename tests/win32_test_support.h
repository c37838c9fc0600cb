#pragma once

// What the Win32 suites do as a user and look for on screen.
#include <windows.h>

#include <cstdint>
#include <string_view>

// The message box this thread has open and showing (dialog class #32770), or null.
inline HWND OpenMessageBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        wchar_t name[16]{};
        GetClassNameW(window, name, 16);
        if (!IsWindowVisible(window) || std::wstring_view(name) != L"#32770") return TRUE;
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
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
