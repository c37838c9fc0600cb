#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tk {

// The core's text is UTF-8 and Windows' is UTF-16. Both directions replace what cannot be
// converted (a malformed UTF-8 sequence, a lone surrogate) with U+FFFD instead of failing.
std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view utf16);

// The text of a window, whatever its length.
std::wstring WindowText(HWND window);

}  // namespace tk
