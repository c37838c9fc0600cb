#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "form.h"
#include "resources.h"

namespace tk {

// The application object: owns the forms, runs the event loop through its backend, and is
// the one dispatch point through which every event handler runs.
class TApplication {
 public:
  TApplication(Backend& backend, const Resources& resources);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  // Destroys every form, and with them their controls and timers.
  ~TApplication();

  // Takes the title from the backend's name for the application and gives it its icon.
  void Initialize();

  // Creates a form of class T, stores it in `ref`, builds it from its stored layout, creates
  // its native windows and runs its OnCreate. The first form created is the main form. A
  // failure leaves no form behind, and `ref` null.
  template <class T>
  void CreateForm(T*& ref) {
    auto form = std::make_unique<T>(*this);
    ref = form.get();
    forms_.push_back(std::move(form));
    try {
      Build(*ref);
    } catch (...) {
      forms_.pop_back();
      ref = nullptr;
      throw;
    }
  }

  // Shows the main form and dispatches events until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The application's name, as the backend gives it (Backend::ApplicationName).
  const std::string& Title() const { return title_; }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  Backend& GetBackend() const { return backend_; }
  std::uint32_t TickCount() const { return backend_.TickCount(); }

  // Runs `handler` for `sender`. A failure escaping the handler ends it and goes to the
  // error report; nothing runs once the application has ended. Once the outermost handler
  // has returned, the controls it moved are handed to their forms' peers, each once.
  void Dispatch(const TNotifyEvent& handler, TObject* sender);
  // True while a handler runs, and not counting those that run under an open error report.
  bool InHandler() const { return handler_depth_ > 0; }

  // Opens the error report for `message`; the program goes on meanwhile, ticks included.
  // OK goes on; Cancel, Escape or closing the report ends the program with status 0. A
  // failure that arrives while a report is open is dropped, so reports never stack: the open
  // one already tells the user, and every failure a tick repeats would otherwise queue another.
  void ShowException(std::string_view message);
  // The program could not start, for the reason `message`: the report says so, and any answer
  // ends the program with a failure status.
  void ShowStartFailure(std::string_view message);
  bool ReportOpen() const { return report_open_; }

 private:
  void Build(TForm& form);
  void ApplyMoves();
  void OpenReport(std::string_view message, bool fatal);
  void ReportAnswered(ReportAnswer answer, bool fatal);
  // Ends the program with `status`; nothing is dispatched after it.
  void End(int status);

  Backend& backend_;
  const Resources& resources_;
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  bool terminated_ = false;
  bool report_open_ = false;
  int handler_depth_ = 0;  // handlers running, the outermost first
};

// The text of the error report for a failure's message.
std::string ErrorReportText(std::string_view message);

// The report for a failure's message as the user is to see it, titled `title`.
ErrorReport MakeErrorReport(const std::string& title, std::string_view message);

// The file name of `path` without its folder and its last extension.
std::string TitleFromExecutablePath(std::string_view path);

}  // namespace tk
