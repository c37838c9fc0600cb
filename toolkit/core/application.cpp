/*
 * Builds forms, runs their event handlers and turns a handler's failure into an error report.
 * Dispatch catches what a handler throws and passes the message through ShowException to
 * OpenReport; the backend's answer comes back to ReportAnswered, which may call End. Three members
 * steer this: terminated_ stops further dispatching, report_open_ keeps reports from stacking, and
 * handler_depth_ delays control moves until the outermost handler is done.
 */
#include "application.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "errors.h"
#include "report_text.h"

namespace tk {

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // The empty test must come first, since back() needs a character. "Disk full" gains a full stop,
  // "Disk full." stays as it is, and an empty message becomes ".".
  if (text.empty() || text.back() != '.') text += '.';
  text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
  return text;
}

ErrorReport MakeErrorReport(const std::string& title, std::string_view message) {
  const std::string whole = ErrorReportText(message);
  ErrorReport report{title, ShownReportText(whole), {}, whole, {}};
  const std::string line = "---------------------------\n";
  report.copy = line + title + "\n" + line + report.text + "\n" + line + "OK   Cancel   \n" + line;
  if (report.text != whole) {
    report.details = ShownDetailsText(whole);
    report.copy += whole + "\n" + line;
  }
  return report;
}

std::string TitleFromExecutablePath(std::string_view path) {
  // Only '/' separates folders: "/opt/game.v2.exe" gives "game.v2". A dot in first place is kept,
  // so ".game" stays whole.
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  return std::string(name);
}

TApplication::TApplication(Backend& backend, const Resources& resources)
    : backend_(backend), resources_(resources) {}

TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Initialize() {
  title_ = backend_.ApplicationName();
  backend_.SetApplicationIcon(resources_.icon);
}

void TApplication::Build(TForm& form) {
  form.Load(resources_.LayoutOf(form.ClassName()));
  form.AttachPeer(backend_.CreateFormPeer(form));
  Dispatch(form.OnCreate, &form);
}

void TApplication::Run() {
  if (TForm* main = MainForm()) main->Show();
  // A handler may have called Terminate before the loop starts, and then the loop is not entered.
  if (!terminated_) backend_.RunEventLoop();
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  backend_.QuitEventLoop();
}

void TApplication::ApplyMoves() {
  for (const auto& form : forms_) form->ApplyMoves();
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
  if (!handler || terminated_) return;
  std::optional<std::string> failure;
  ++handler_depth_;
  try {
    handler(sender);
  } catch (const ProcessExit&) {
    --handler_depth_;
    // Passes through without a report or moves, so the depth has to be lowered here by hand.
    throw;
  } catch (const Exception& e) {
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "Unknown failure";
  }
  --handler_depth_;
  // Opened only after the catch block has ended and the depth is lowered, using the copied
  // message.
  if (failure) ShowException(*failure);
  if (handler_depth_ == 0) ApplyMoves();
}

void TApplication::ShowException(std::string_view message) { OpenReport(message, false); }

void TApplication::ShowStartFailure(std::string_view message) { OpenReport(message, true); }

void TApplication::OpenReport(std::string_view message, bool fatal) {
  if (report_open_ || terminated_) return;
  // The report shows the window as the failed handler left it, and the handlers that run
  // while it is open (ticks) move their controls as if nothing else were running.
  ApplyMoves();
  struct Suspend {
    int& depth;
    // With the depth at 0, a tick under the report counts as outermost and applies its moves. The
    // destructor restores the old depth, also when opening throws.
    int saved = std::exchange(depth, 0);
    ~Suspend() { depth = saved; }
  } suspend{handler_depth_};
  // Set before the call, because the backend may answer from inside it, and ReportAnswered ignores
  // an answer while this is false.
  report_open_ = true;
  try {
    backend_.OpenErrorReport(MakeErrorReport(title_, message),
                             [this, fatal](ReportAnswer answer) { ReportAnswered(answer, fatal); });
  } catch (...) {
    // Left set, this would make OpenReport drop every later failure.
    report_open_ = false;
    throw;
  }
}

void TApplication::ReportAnswered(ReportAnswer answer, bool fatal) {
  if (!report_open_) return;  // answered already
  report_open_ = false;
  if (fatal) {
    End(EXIT_FAILURE);
  } else if (answer == ReportAnswer::Cancel) {
    End(0);
  }
}

void TApplication::End(int status) {
  if (terminated_) return;  // the window closed while the report was open: the loop ends
  // Set first because EndProgram can return on some platforms, and Dispatch must run nothing
  // afterwards.
  terminated_ = true;
  backend_.EndProgram(status);
}

}  // namespace tk
