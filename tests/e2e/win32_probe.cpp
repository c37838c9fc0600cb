// Tells the end-to-end harness what the X server cannot: under Wine a program's EDIT and
// BUTTON children are drawn into its top-level X window and are no X windows of their own.
// It runs in the same Wine session as the program it looks at and answers one request per
// line of its standard input with one line of JSON on its standard output:
//
//   window XID         {"handle": H, "outer": [x, y, w, h], "client": [x, y, w, h],
//                       "text": T, "enabled": B, "app_window": B,
//                       "owner": null or {"text": T, "visible": B}, "children": [{"handle": H,
//                       "class": C, "text": T, "rect": [x, y, w, h], "visible": B, "enabled": B},
//                       ...]}
//                      (the top-level window whose X window is XID; children topmost first,
//                       their rectangles in its client area); {} when there is none
//   settext H TEXT     sets the text of window H as a program would (WM_SETTEXT); {}
//
// XID is decimal, H as the window answers gave it, TEXT UTF-8 up to the end of the line.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The X window Wine made for a top-level window, which it records as a window property.
constexpr char kXWindowProperty[] = "__wine_x11_whole_window";

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Utf16(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Json(const RECT& rect) {
  std::ostringstream out;
  out << '[' << rect.left << ", " << rect.top << ", " << rect.right - rect.left << ", "
      << rect.bottom - rect.top << ']';
  return out.str();
}

std::string Json(HWND window) { return std::to_string(reinterpret_cast<std::uintptr_t>(window)); }

std::string TextOf(HWND window) {
  // WM_GETTEXT, which reaches the control even in another process.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return Utf8(text);
}

std::string ClassOf(HWND window) {
  wchar_t name[256];
  const int length = GetClassNameW(window, name, 256);
  return Utf8(std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0)));
}

struct TopLevelSearch {
  std::uintptr_t x_window;
  HWND found;
};

// EnumWindows' callback: a named function, since a lambda cannot take the system's calling
// convention (stdcall on 32-bit Windows).
BOOL CALLBACK KeepIfOnXWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TopLevelSearch*>(data);
  if (reinterpret_cast<std::uintptr_t>(GetPropA(window, kXWindowProperty)) != search->x_window) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND TopLevelOf(std::uintptr_t x_window) {
  TopLevelSearch search{x_window, nullptr};
  EnumWindows(&KeepIfOnXWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The window that owns it, which Windows gives the task bar button instead of an owned window.
std::string Owner(HWND top) {
  const HWND owner = GetWindow(top, GW_OWNER);
  if (owner == nullptr) return "null";
  return "{\"text\": " + Json(TextOf(owner)) +
         ", \"visible\": " + (IsWindowVisible(owner) ? "true" : "false") + "}";
}

std::string Describe(HWND top) {
  RECT outer, client;
  GetWindowRect(top, &outer);
  GetClientRect(top, &client);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  OffsetRect(&client, origin.x, origin.y);
  std::string out = "{\"handle\": " + Json(top) + ", \"outer\": " + Json(outer) +
                    ", \"client\": " + Json(client) + ", \"text\": " + Json(TextOf(top)) +
                    ", \"enabled\": " + (IsWindowEnabled(top) ? "true" : "false") +
                    ", \"app_window\": " +
                    ((GetWindowLongPtrW(top, GWL_EXSTYLE) & WS_EX_APPWINDOW) ? "true" : "false") +
                    ", \"owner\": " + Owner(top) + ", \"children\": [";
  bool first = true;
  for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&place), 2);
    out += std::string(first ? "" : ", ") + "{\"handle\": " + Json(child) +
           ", \"class\": " + Json(ClassOf(child)) + ", \"text\": " + Json(TextOf(child)) +
           ", \"rect\": " + Json(place) +
           ", \"visible\": " + (IsWindowVisible(child) ? "true" : "false") +
           ", \"enabled\": " + (IsWindowEnabled(child) ? "true" : "false") + "}";
    first = false;
  }
  return out + "]}";
}

std::string Answer(const std::string& line) {
  std::istringstream words(line);
  std::string request;
  words >> request;
  if (request == "window") {
    std::uintptr_t x_window = 0;
    words >> x_window;
    const HWND top = TopLevelOf(x_window);
    return top == nullptr ? "{}" : Describe(top);
  }
  if (request == "settext") {
    std::uintptr_t handle = 0;
    words >> handle;
    words.get();  // the one space before the text
    std::string text;
    std::getline(words, text);
    const std::wstring wide = Utf16(text);
    SendMessageW(reinterpret_cast<HWND>(handle), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(wide.c_str()));
    return "{}";
  }
  return "{\"error\": " + Json("unknown request: " + line) + "}";
}

}  // namespace

int main() {
  // Places in the screen's own pixels, as the game, which is DPI aware, has them: an unaware
  // program would be given them scaled to 96 DPI.
  SetProcessDPIAware();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << Answer(line) << std::endl;
  }
  return 0;
}
