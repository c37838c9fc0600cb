#pragma once

#include <windows.h>

#include <memory>

#include "../../core/backend.h"
#include "win32_application_window.h"
#include "win32_countdowns.h"
#include "win32_icon.h"

namespace tk {

class Win32FormPeer;

// The backend on the plain Win32 API. The program takes no command-line options.
class Win32Backend : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;

  std::string ApplicationName() const override;
  std::uint32_t TickCount() const override;
  void SetApplicationIcon(const IconImages& icon) override;
  std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) override;
  CountdownId StartCountdown(TTimer& timer, std::uint32_t interval_ms) override;
  CountdownId StartOneShot(std::uint32_t delay_ms, std::function<void()> call) override;
  void StopCountdown(CountdownId id) override;
  void OpenErrorReport(const ErrorReport& report, ReportAnswered answered) override;
  void RunEventLoop() override;
  void QuitEventLoop() override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  Win32Countdowns countdowns_;
  std::unique_ptr<Win32Icon> icon_;
  // Made with the first form, whose title it needs; outlives the forms' windows, which it owns.
  // The first form's window is the main one, which owns the error report.
  std::unique_ptr<Win32ApplicationWindow> application_window_;
};

}  // namespace tk
