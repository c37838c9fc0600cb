#include "win32_native_controls.h"

#include <commctrl.h>

#include <cstdint>
#include <utility>

#include "../../core/backend_events.h"
#include "../../core/button.h"
#include "../../core/edit.h"
#include "win32_text.h"

namespace tk {
namespace {

constexpr UINT_PTR kSubclassId = 1;

bool IsDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

// The key a virtual-key code is for the core; VK_RETURN is the keypad's Enter too.
Key KeyOf(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_TAB:
      return Key::Tab;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_SPACE:
      return Key::Space;
    case VK_RETURN:
      return Key::Enter;
    default:
      return Key::Other;
  }
}

KeyModifiers HeldModifiers() { return {IsDown(VK_SHIFT), IsDown(VK_CONTROL), IsDown(VK_MENU)}; }

// The time of the key message being handled, in the system's milliseconds.
std::uint64_t MessageTime() { return static_cast<std::uint32_t>(GetMessageTime()); }

LRESULT CALLBACK NativeControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR, DWORD_PTR data) {
  NativeControl& native = *reinterpret_cast<NativeControl*>(data);
  const bool button = dynamic_cast<TButton*>(&native.control) != nullptr;
  switch (message) {
    case WM_KEYDOWN: {
      // Windows marks an auto-repeat with the previous key state (bit 30), and a held key
      // goes up once: every key-up is the key's own.
      const RepeatMark mark = (lparam & (1 << 30)) != 0 ? RepeatMark::Repeat : RepeatMark::Physical;
      if (events::KeyDown(native.control, KeyOf(wparam), HeldModifiers(), MessageTime(), mark)) {
        return 0;
      }
      break;
    }
    case WM_KEYUP:
      if (events::KeyUp(native.control, KeyOf(wparam), HeldModifiers(), MessageTime(),
                        RepeatMark::Physical)) {
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of keys handled above; a one-line box holds no tab either.
      if (wparam == L'\t' || (button && (wparam == L' ' || wparam == L'\r'))) return 0;
      break;
    case WM_PASTE: {
      native.pasting = true;
      const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
      native.pasting = false;
      if (std::exchange(native.change_held, false)) {
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), EN_CHANGE),
                     reinterpret_cast<LPARAM>(window));
      }
      return result;
    }
    case WM_SETFOCUS:
      native.took_focus(window);
      break;
    case WM_KILLFOCUS:
      events::FocusLeft(native.control);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, &NativeControlProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

HWND CreateNativeControl(HWND parent, NativeControl& native, HFONT font) {
  const TWinControl& control = native.control;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
  HWND window = nullptr;
  if (const auto* edit = dynamic_cast<const TEdit*>(&control)) {
    window = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", ToWide(edit->Text()).c_str(),
                             child | ES_LEFT | ES_AUTOHSCROLL, control.Left(), control.Top(),
                             control.Width(), control.Height(), parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // No length limit: 0 asks for the largest the box can hold.
    if (window != nullptr) SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
  } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
    // The face keeps the system's button colours, as native push buttons draw it.
    window = CreateWindowExW(0, L"BUTTON", ToWide(button->Caption()).c_str(), child | BS_PUSHBUTTON,
                             control.Left(), control.Top(), control.Width(), control.Height(),
                             parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  if (window == nullptr) return nullptr;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowSubclass(window, &NativeControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&native));
  return window;
}

}  // namespace tk
