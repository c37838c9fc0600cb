#pragma once

#include <QApplication>
#include <QObject>
#include <map>
#include <memory>

#include "../../core/backend.h"
#include "../../core/pressed_key.h"
#include "qt_key_repeat.h"
#include "qt_x11_icon.h"

namespace tk {

// The production backend on Qt Widgets. Qt sees no command-line options: the program takes
// none, so the arguments are not passed on.
class QtBackend : public Backend {
 public:
  QtBackend(int argc, char** argv);
  ~QtBackend() override;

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
  class Countdowns;

  int argc_ = 1;
  char* argv_[2];
  std::unique_ptr<QApplication> qt_;
  std::unique_ptr<Countdowns> countdowns_;
  std::unique_ptr<UnrepeatedKeys> unrepeated_keys_;
  // On X11 the backend gives each of its windows the icon itself, and Qt has none; elsewhere
  // Qt's application icon serves every window.
  std::unique_ptr<X11WindowIcon> x11_icon_;
};

}  // namespace tk
