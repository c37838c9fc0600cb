#include "win32_error_report.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "win32_text.h"

namespace tk {
namespace {

// The open report's dialog and its copy; reports never stack, so there is one at most.
struct OpenReport {
  HWND dialog = nullptr;
  std::wstring copy;  // with the clipboard's CR LF line breaks
};
OpenReport* open_report = nullptr;

std::wstring WithCrLf(const std::string& text) {
  std::wstring converted;
  for (const wchar_t unit : ToWide(text)) {
    if (unit == L'\n') converted += L'\r';
    converted += unit;
  }
  return converted;
}

void PutOnClipboard(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  CloseClipboard();
}

// Ctrl+C while the report is the active window copies it. Windows' own task dialog copies a
// text of its own making and Wine's none, so the key is taken before either sees it.
LRESULT CALLBACK CopyOnCtrlC(int code, WPARAM key, LPARAM flags) {
  const bool going_down = (static_cast<unsigned long>(flags) & 0x80000000u) == 0;
  if (code == HC_ACTION && going_down && key == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) &&
      open_report != nullptr && open_report->dialog != nullptr &&
      GetActiveWindow() == open_report->dialog) {
    PutOnClipboard(open_report->dialog, open_report->copy);
    return 1;
  }
  return CallNextHookEx(nullptr, code, key, flags);
}

HRESULT CALLBACK FollowDialog(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) {
  if (open_report == nullptr) return S_OK;
  if (notification == TDN_CREATED) open_report->dialog = dialog;
  if (notification == TDN_DESTROYED) open_report->dialog = nullptr;
  return S_OK;
}

}  // namespace

ReportAnswer ShowWin32ErrorReport(HWND owner, const ErrorReport& report) {
  const std::wstring title = ToWide(report.title);
  const std::wstring text = ToWide(report.text);
  const std::wstring details = ToWide(report.details);
  OpenReport opened{nullptr, WithCrLf(report.copy)};
  open_report = &opened;
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD, &CopyOnCtrlC, nullptr, GetCurrentThreadId());

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;  // Escape and the close box: Cancel
  config.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = text.c_str();
  if (!details.empty()) {
    config.pszExpandedInformation = details.c_str();
    config.pszCollapsedControlText = L"Show Details...";
    config.pszExpandedControlText = L"Hide Details...";
  }
  config.nDefaultButton = IDOK;
  config.pfCallback = &FollowDialog;
  int pressed = IDCANCEL;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) pressed = IDCANCEL;

  if (hook != nullptr) UnhookWindowsHookEx(hook);
  open_report = nullptr;
  return pressed == IDOK ? ReportAnswer::Ok : ReportAnswer::Cancel;
}

}  // namespace tk
