// The Win32 backend implements:
// - Backend: the application's name (from GetModuleFileNameW), tick count (GetTickCount), the
//   window icon (win32_icon, made from the carried images), form peers (win32_form_peer),
//   countdowns and one-shots on thread timers (win32_countdowns, on the core's
//   CountdownTable), the modal error report (win32_error_report: a task dialog with Show Details,
//   Ctrl+C copying the whole), answered from its own loop, the GetMessage loop, EndProgram
//   by ExitProcess;
// - the task bar's window (win32_application_window), titled with the application's title and
//   owning the forms' windows;
// - FormPeer (Win32FormPeer): a top-level window with native EDIT and BUTTON children,
//   stacked as added; the drawn controls painted from WM_PAINT where the core invalidates;
//   the box's text; focus; a button's pressed look; text measured in the system's message
//   font; mouse presses on the surface, captured until their release, to the core;
// - the natives' keys (win32_native_controls): every key down and up, with its message time
//   and modifiers, to the core, and a control's loss of focus;
// - UTF-8 in the core, UTF-16 in Windows (win32_text).
// It lacks: the target's colour (native push buttons draw the system's); a NUL in the box (an
// EDIT holds none); huge pastes under Wine (its EDIT is quadratic); any run on real Windows.
#include "win32_backend.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "../../core/application.h"
#include "win32_application_window.h"
#include "win32_error_report.h"
#include "win32_form_peer.h"
#include "win32_text.h"

namespace tk {

Win32Backend::Win32Backend() {
  // Loads the common controls, whose version 6 the program's manifest asks for, so that the
  // EDIT and BUTTON windows take the theme's look.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

Win32Backend::~Win32Backend() = default;

std::string Win32Backend::ApplicationName() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got < path.size()) {
      path.resize(got);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a longer path
  }
  // With '/' between folders, as the core reads paths (Windows accepts both separators).
  std::string utf8 = ToUtf8(path);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  return TitleFromExecutablePath(utf8);
}

std::uint32_t Win32Backend::TickCount() const { return GetTickCount(); }

void Win32Backend::SetApplicationIcon(const IconImages& icon) {
  icon_ = std::make_unique<Win32Icon>(icon);
}

std::unique_ptr<FormPeer> Win32Backend::CreateFormPeer(TForm& form) {
  const bool first = !application_window_;
  if (first) {
    application_window_ = std::make_unique<Win32ApplicationWindow>(form.Application().Title());
    if (icon_) icon_->SetOn(application_window_->Handle());
  }
  auto window = std::make_unique<Win32FormPeer>(form, application_window_->Handle());
  if (icon_) icon_->SetOn(window->Handle());
  if (first) application_window_->SetMainForm(window->Handle());
  return window;
}

CountdownId Win32Backend::StartCountdown(TTimer& timer, std::uint32_t interval_ms) {
  return countdowns_.StartTimer(timer, interval_ms);
}

CountdownId Win32Backend::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  return countdowns_.StartOneShot(delay_ms, std::move(call));
}

void Win32Backend::StopCountdown(CountdownId id) { countdowns_.Stop(id); }

void Win32Backend::OpenErrorReport(const ErrorReport& report, ReportAnswered answered) {
  // Owned by the main form's window while there is one.
  const HWND owner = application_window_ ? application_window_->MainForm() : nullptr;
  answered(ShowWin32ErrorReport(owner, report));
}

void Win32Backend::RunEventLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Backend::QuitEventLoop() { PostQuitMessage(0); }

void Win32Backend::EndProgram(int status) {
  // At once: no destructor of a half-finished handler may run after the user chose to end.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace tk
