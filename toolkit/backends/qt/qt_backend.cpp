// The Qt Widgets backend implements:
// - Backend: the application's name (from Qt's executable path), tick count
//   (CLOCK_BOOTTIME), the window icon (written to X11 windows by qt_x11_icon), form peers
//   (qt_form_peer), countdowns and one-shots on precise Qt timers delivered from queued
//   calls to the core's CountdownTable, the modal error report (qt_error_report: Show
//   Details, Ctrl+C copying the whole), answered from its own loop, Qt's event loop,
//   EndProgram by _Exit;
// - FormPeer (QtFormPeer): native child windows for edit boxes and buttons, stacked as
//   added; painting of the drawn controls where the core invalidates; the box's text; focus;
//   a button's pressed look; text measured in the window's font; mouse presses on the
//   surface and the natives' keys, with their timestamps and repeat marks (qt_key_repeat),
//   translated for the core;
// - the natives (qt_native_controls): a button's loss of focus; the score box's handling of
//   huge texts.
// It lacks nothing the game needs; outside X11 the window icon is Qt's application icon.
#include "qt_backend.h"

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimerEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "../../core/application.h"
#include "../../core/countdown_table.h"
#include "qt_error_report.h"
#include "qt_form_peer.h"
#include "qt_key_repeat.h"

namespace tk {

// Precise Qt timers; Qt's default coarse timers may fire 5 % late. An expiry is delivered from
// a queued call, not inside the timer event: Qt does not raise a timer's event again while its
// last one runs, so an error report opened by a tick's handler would hold that timer back.
class QtBackend::Countdowns : public QObject {
 public:
  CountdownId Start(TTimer& timer, std::uint32_t interval_ms) {
    return StartQtTimer(interval_ms, table_.AddTimer(timer));
  }

  CountdownId StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
    return StartQtTimer(delay_ms, table_.AddOneShot(std::move(call)));
  }

  void Stop(CountdownId id) {
    if (table_.Remove(id)) KillQtTimer(id);
  }

 protected:
  void timerEvent(QTimerEvent* event) override {
    const auto found = qt_ids_.find(event->timerId());
    if (found == qt_ids_.end()) return;
    const CountdownId id = found->second;
    // The countdown may be stopped, and its Qt timer killed, before this runs: the table
    // then drops it. A one-shot's Qt timer is killed there, not at its event, as Qt may reuse
    // the id meanwhile.
    QMetaObject::invokeMethod(
        this, [this, id] { table_.Elapsed(id, [this](CountdownId ended) { KillQtTimer(ended); }); },
        Qt::QueuedConnection);
  }

 private:
  // 0 when Qt has no timer left to give.
  CountdownId StartQtTimer(std::uint32_t interval_ms, CountdownId id) {
    const int qt_id = startTimer(std::chrono::milliseconds(interval_ms), Qt::PreciseTimer);
    if (qt_id == 0) {
      table_.Remove(id);
      return 0;
    }
    qt_ids_[qt_id] = id;
    return id;
  }

  void KillQtTimer(CountdownId id) {
    for (auto it = qt_ids_.begin(); it != qt_ids_.end(); ++it) {
      if (it->second != id) continue;
      killTimer(it->first);
      qt_ids_.erase(it);
      return;
    }
  }

  CountdownTable table_;
  std::map<int, CountdownId> qt_ids_;  // by Qt's timer id, which Qt reuses
};

QtBackend::QtBackend(int argc, char** argv)
    : argv_{argc > 0 ? argv[0] : nullptr, nullptr},
      qt_(std::make_unique<QApplication>(argc_, argv_)),
      countdowns_(std::make_unique<Countdowns>()),
      unrepeated_keys_(std::make_unique<UnrepeatedKeys>()) {
  QApplication::setQuitOnLastWindowClosed(false);  // the application object decides when to end
}

// On Wayland the Qt application is not destroyed: Qt's Wayland client can wait for ever in
// its display's destructor for its event thread, blocked reading events that never come (seen
// as a closed game whose process never ended, about one close in three on a loaded machine).
// The process ends right after; the system frees what it held.
QtBackend::~QtBackend() {
  if (QGuiApplication::platformName() == QLatin1String("wayland")) static_cast<void>(qt_.release());
}

std::string QtBackend::ApplicationName() const {
  return TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString());
}

std::uint32_t QtBackend::TickCount() const {
  timespec since_boot{};
  clock_gettime(CLOCK_BOOTTIME, &since_boot);
  const auto ms = static_cast<std::uint64_t>(since_boot.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(since_boot.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

void QtBackend::SetApplicationIcon(const IconImages& icon) {
  // A Qt icon would make Qt send its own conversion of the images to every X11 window, twice.
  x11_icon_ = X11WindowIcon::ForDisplay(icon);
  if (x11_icon_) return;
  QIcon qicon;
  for (const IconImage& image : icon) {
    const QImage pixels(reinterpret_cast<const uchar*>(image.pixels.data()), image.size, image.size,
                        QImage::Format_ARGB32);
    qicon.addPixmap(QPixmap::fromImage(pixels));
  }
  QApplication::setWindowIcon(qicon);
}

std::unique_ptr<FormPeer> QtBackend::CreateFormPeer(TForm& form) {
  auto window = std::make_unique<QtFormPeer>(form, *unrepeated_keys_);
  // Before the window is first shown, so that it never appears without its icon.
  if (x11_icon_) x11_icon_->WriteTo(*window);
  return window;
}

CountdownId QtBackend::StartCountdown(TTimer& timer, std::uint32_t interval_ms) {
  return countdowns_->Start(timer, interval_ms);
}

CountdownId QtBackend::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  return countdowns_->StartOneShot(delay_ms, std::move(call));
}

void QtBackend::StopCountdown(CountdownId id) { countdowns_->Stop(id); }

void QtBackend::OpenErrorReport(const ErrorReport& report, ReportAnswered answered) {
  QtErrorReport box(report, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);  // Escape and the close box answer Cancel
  if (x11_icon_) x11_icon_->WriteTo(box);
  box.exec();
  answered(box.clickedButton() == box.button(QMessageBox::Ok) ? ReportAnswer::Ok
                                                              : ReportAnswer::Cancel);
}

void QtBackend::RunEventLoop() { QApplication::exec(); }

void QtBackend::QuitEventLoop() { QCoreApplication::exit(0); }

void QtBackend::EndProgram(int status) {
  // At once: no destructor of a half-finished handler may run after the user chose to end.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace tk
