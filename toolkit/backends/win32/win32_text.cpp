/*
 * Converts text between the core and Windows, and reads the text of windows. Both conversions call
 * the system twice on the same input: once without a buffer to get the length, then to fill a
 * string of that length.
 */
#include "win32_text.h"

#include <limits>

namespace tk {

std::wstring ToWide(std::string_view utf8) {
  // The system call rejects a length of 0, so empty input is answered here.
  if (utf8.empty()) return {};
  // The system call takes its lengths as int; longer input gives an empty string.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  const int in = static_cast<int>(utf8.size());
  const int out = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(out), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, wide.data(), out);
  return wide;
}

std::string ToUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  if (utf16.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  const int in = static_cast<int>(utf16.size());
  const int out = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(out), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, utf8.data(), out, nullptr, nullptr);
  return utf8;
}

std::wstring WindowText(HWND hwnd) {
  // One more than the length, for the terminator GetWindowTextW writes; without it the last
  // character would be cut.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

}  // namespace tk
