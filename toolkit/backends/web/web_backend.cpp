// The web backend implements:
// - Backend: the application's name (the page's application-name), tick count (the page's
//   clock, from its time origin, so it differs between loads), form peers (web_form_peer),
//   countdowns on the page's setInterval and setTimeout (by the core's CountdownTable), the
//   error report as a modal <dialog> answered later (Show Details, Ctrl+C copying the whole),
//   the page's own event loop, run once main has returned, and an end the page shows (also
//   where the program's code cannot be fetched or compiled, or the runtime aborts);
// - FormPeer (WebFormPeer): a window on the page with a title bar and a close box, <input>
//   and <button> elements stacked as added, a canvas for the drawn controls repainted where
//   the core invalidates, focus, a button's pressed look, text measured in the page's font;
//   pointer presses on the canvas and the elements' keys translated for the core.
// It lacks: ending its process and placing a window on the screen, which a page cannot;
// punctual ticks in a background tab, which the browser slows.
// The page side is web_page.js.
#include "web_backend.h"

#include <emscripten.h>

#include "web_form_peer.h"
#include "web_page.h"

namespace tk {
namespace {
WebBackend* the_backend = nullptr;  // the page has one program, and it has one backend
}  // namespace

WebBackend::WebBackend() {
  the_backend = this;
  page::StartProgram();
}

WebBackend::~WebBackend() {
  for (const CountdownId id : countdowns_.Ids()) page::StopCountdown(static_cast<int>(id));
  if (report_answered_) page::DropErrorReport();
  the_backend = nullptr;
}

std::string WebBackend::ApplicationName() const { return page::ApplicationName(); }

std::uint32_t WebBackend::TickCount() const { return page::TickCount(); }

// The page shows the program's icon from its own files (the title bar, the tab, the installed
// app), so the images built into the program are not needed here.
void WebBackend::SetApplicationIcon(const IconImages&) {}

std::unique_ptr<FormPeer> WebBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<WebFormPeer>(form);
}

CountdownId WebBackend::StartCountdown(TTimer& timer, std::uint32_t interval_ms) {
  if (ended_) return 0;
  const CountdownId id = countdowns_.AddTimer(timer);
  page::StartCountdown(static_cast<int>(id), interval_ms, true);
  return id;
}

CountdownId WebBackend::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  if (ended_) return 0;
  const CountdownId id = countdowns_.AddOneShot(std::move(call));
  page::StartCountdown(static_cast<int>(id), delay_ms, false);
  return id;
}

void WebBackend::StopCountdown(CountdownId id) {
  if (countdowns_.Remove(id)) page::StopCountdown(static_cast<int>(id));
}

// The page forgets a one-shot once it ran, and a stopped countdown's expiry still queued on
// the page finds nothing in the table.
void WebBackend::CountdownRanOut(CountdownId id) { countdowns_.Elapsed(id); }

void WebBackend::OpenErrorReport(const ErrorReport& report, ReportAnswered answered) {
  report_answered_ = std::move(answered);
  page::OpenErrorReport(report);
}

void WebBackend::ReportAnsweredOnPage(bool ok) {
  if (!report_answered_) return;
  const ReportAnswered answered = std::move(report_answered_);
  report_answered_ = nullptr;
  answered(ok ? ReportAnswer::Ok : ReportAnswer::Cancel);
}

// The page's loop runs once main has returned (start_program.js).
void WebBackend::RunEventLoop() {}

void WebBackend::QuitEventLoop() { EndProgram(0); }

void WebBackend::EndProgram(int status) {
  if (ended_) return;
  ended_ = true;
  for (const CountdownId id : countdowns_.Ids()) page::StopCountdown(static_cast<int>(id));
  countdowns_.Clear();
  report_answered_ = nullptr;
  page::ShowEnded(status);
}

}  // namespace tk

// Called by web_page.js.
extern "C" {
EMSCRIPTEN_KEEPALIVE void aimclick_countdown_ran_out(int id) {
  if (tk::the_backend != nullptr) tk::the_backend->CountdownRanOut(id);
}

EMSCRIPTEN_KEEPALIVE void aimclick_report_answered(int ok) {
  if (tk::the_backend != nullptr) tk::the_backend->ReportAnsweredOnPage(ok != 0);
}
}
