#pragma once

#include "backend.h"

namespace tk {

// A backend without a windowing system, for forms that are built but never seen: the build's
// layout checker loads each stored layout into its form class on it. Its forms have no
// windows, its countdowns never run out, its reports are answered OK by nobody, and its
// loop has nothing to dispatch.
class NullBackend final : public Backend {
 public:
  std::string ApplicationName() const override { return {}; }
  std::uint32_t TickCount() const override { return 0; }
  void SetApplicationIcon(const IconImages&) override {}
  std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) override;
  CountdownId StartCountdown(TTimer&, std::uint32_t) override { return ++last_countdown_; }
  CountdownId StartOneShot(std::uint32_t, std::function<void()>) override {
    return ++last_countdown_;
  }
  void StopCountdown(CountdownId) override {}
  void OpenErrorReport(const ErrorReport&, ReportAnswered answered) override {
    answered(ReportAnswer::Ok);
  }
  void RunEventLoop() override {}
  void QuitEventLoop() override {}
  void EndProgram(int) override {}

 private:
  CountdownId last_countdown_ = 0;
};

}  // namespace tk
