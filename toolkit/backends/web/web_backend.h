#pragma once

#include <functional>
#include <memory>

#include "../../core/backend.h"
#include "../../core/countdown_table.h"

namespace tk {

// The backend for a web page, built with emscripten: forms are windows drawn on the page
// (web_form_peer), countdowns are the page's timers, the error report is a modal <dialog>,
// and the page's own event loop runs everything once main has returned.
class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;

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
  bool RunsLoopAfterEntry() const override { return true; }
  void EndProgram(int status) override;

  // The page's calls back into the backend.
  void CountdownRanOut(CountdownId id);
  void ReportAnsweredOnPage(bool ok);

 private:
  CountdownTable countdowns_;
  ReportAnswered report_answered_;
  bool ended_ = false;
};

}  // namespace tk
