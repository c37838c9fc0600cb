/*
 * Shows the error report as a system message box and turns the button pressed into the core's
 * answer.
 */
#include "win32_report.h"

#include "win32_text.h"

namespace tk {

ReportAnswer ShowErrorReportBox(HWND owner, const std::string& title, const std::string& text) {
  const int answer = MessageBoxW(owner, ToWide(text).c_str(), ToWide(title).c_str(),
                                 MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1);
  // Any result but OK counts as Cancel, the 0 of a box that could not be opened included.
  return answer == IDOK ? ReportAnswer::Ok : ReportAnswer::Cancel;
}

}  // namespace tk
