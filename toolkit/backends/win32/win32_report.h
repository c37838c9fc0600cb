#pragma once

#include <windows.h>

#include <string>

#include "../../core/backend.h"

namespace tk {

// The modal error report: a message box with the error icon, OK (the default) and Cancel,
// owned by `owner`, which it disables while it is open. Its modal loop dispatches every other
// message of the thread, the countdowns' ticks among them. Escape and the close box answer
// Cancel. `text` is shown as it is: the core has shortened what would not fit.
ReportAnswer ShowErrorReportBox(HWND owner, const std::string& title, const std::string& text);

}  // namespace tk
