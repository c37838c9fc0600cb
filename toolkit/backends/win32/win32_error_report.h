#pragma once

#include <windows.h>

#include "../../core/backend.h"

namespace tk {

// The modal error report: a task dialog of the common controls (version 6, which the
// program's manifest asks for) with the error icon, OK (the default) and Cancel, owned by
// `owner`, which it disables while it is open. A shortened report has "Show Details..." with
// its details below the text. Its modal loop dispatches every other message of the thread,
// the countdowns' ticks among them. Escape and the close box answer Cancel. Ctrl+C puts the
// report's copy on the clipboard, the same on every version of Windows and under Wine.
ReportAnswer ShowWin32ErrorReport(HWND owner, const ErrorReport& report);

}  // namespace tk
