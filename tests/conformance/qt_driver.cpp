// The conformance cases on the Qt backend, on the offscreen platform: real timers, input
// through QTest, error reports answered from a timer while their modal loop runs.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <map>

#include "backends/qt/qt_game.h"
#include "conformance_test.h"
#include "toolkit/backends/qt/qt_form_peer.h"

namespace {

// Drives the conformance form as real Qt widgets. The constructor shows the form and keeps its
// peer as `window_`, through which the later calls turn a toolkit control into its native widget.
// Input is delivered synchronously, so a call that raises a report stays blocked until `watcher_`
// fires inside the nested loop and answers it. Moves and text changes are counted from
// construction on.
class QtDriver : public Driver {
 public:
  QtDriver() : app_(TestQtBackend(), ConformanceResources()) {
    app_.Initialize();
    app_.CreateForm(form_);
    window_ = dynamic_cast<tk::QtFormPeer*>(form_->Peer());
    form_->Show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
    // Installed only once the window is active, so the moves of building and first showing the
    // form are not counted.
    for (tk::TWinControl* control : form_->NativeControls()) {
      window_->NativeOf(*control)->installEventFilter(&moves_);
    }
    auto* box = qobject_cast<QLineEdit*>(window_->NativeOf(*form_->Edit1));
    // Qt emits textChanged for a change from either side but textEdited only for the user's, so
    // the two counts together tell code's writes apart.
    QObject::connect(box, &QLineEdit::textChanged, [this] { ++text_changes_; });
    QObject::connect(box, &QLineEdit::textEdited, [this] { ++text_edits_; });
    // A report's modal loop blocks the case that raised it; this answers it from inside.
    QObject::connect(&watcher_, &QTimer::timeout, [this] { AnswerOpenReport(); });
    watcher_.start(10);
  }
  // Members go in reverse order, `answer_` before `watcher_`, so the timer is stopped before
  // anything its callback uses is gone.
  ~QtDriver() override { watcher_.stop(); }

  tk::TApplication& App() override { return app_; }
  TLoggingForm& Form() override { return *form_; }

  void Click(tk::TWinControl& control) override {
    QTest::mouseClick(window_->NativeOf(control), Qt::LeftButton);
  }
  void ClickAt(int x, int y) override {
    // Where the window system would send it: the topmost native window there, or the form.
    QWidget* target = window_->childAt(x, y);
    if (target == nullptr) target = window_;
    // The position must be in the target's own coordinates: a click at (50, 40) on a child placed
    // at (30, 30) arrives at (20, 10).
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      target->mapFrom(window_, QPoint(x, y)));
  }
  void PressAt(int x, int y) override {
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  void ReleaseAt(int x, int y) override {
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  void Type(const std::string& characters) override {
    QWidget* focused = QApplication::focusWidget();
    // On failure this records the error and returns from Type alone; the calling case goes on.
    ASSERT_NE(qobject_cast<QLineEdit*>(focused), nullptr) << "no box has the focus";
    QTest::keyClicks(focused, QString::fromStdString(characters));
  }
  void Press(Keystroke key) override {
    // Indexed by Keystroke, so the order must match the enum: CtrlTab is 6 and picks the second
    // Key_Tab. Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
    static constexpr Qt::Key kKeys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right,
                                        Qt::Key_Up,  Qt::Key_Down,    Qt::Key_Tab};
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const Qt::KeyboardModifiers modifiers = key == Keystroke::ShiftTab  ? Qt::ShiftModifier
                                            : key == Keystroke::CtrlTab ? Qt::ControlModifier
                                                                        : Qt::NoModifier;
    QTest::keyClick(focused, kKeys[static_cast<int>(key)], modifiers);
  }
  void KeyDown(ClickKey key, std::uint64_t time) override { SendKey(QEvent::KeyPress, key, time); }
  void KeyUp(ClickKey key, std::uint64_t time) override { SendKey(QEvent::KeyRelease, key, time); }
  // As Qt marks a repeat on Wayland (and on X11 when it finds the pair together).
  void KeyRepeat(ClickKey key, std::uint64_t time) override {
    SendKey(QEvent::KeyRelease, key, time, true);
    SendKey(QEvent::KeyPress, key, time, true);
  }
  bool MarksRepeats() const override { return true; }

  bool RunUntil(const std::function<bool()>& done, int bound_ms) override {
    return QTest::qWaitFor(done, bound_ms);
  }
  void RunFor(int ms) override { QTest::qWait(ms); }

  void AnswerReports(ReportAnswerer answer) override { answer_ = std::move(answer); }
  std::string ShowReportDetails() override {
    // Works only from inside `answer_`, while `open_report_` is set. Qt relabels the button once
    // the details are open, so a second call finds no match and returns empty.
    for (QAbstractButton* button : open_report_->buttons()) {
      if (!button->text().startsWith("Show Details")) continue;
      button->click();
      const auto* details = open_report_->findChild<QTextEdit*>();
      return details != nullptr && details->isVisible() ? details->toPlainText().toStdString()
                                                        : "(no details shown)";
    }
    return {};
  }
  std::string CopyReport() override {
    // Cleared first, so that a Ctrl+C that copies nothing reads back as empty and not as older
    // text.
    QApplication::clipboard()->clear();
    QTest::keyClick(open_report_, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text().toStdString();
  }

  const tk::TWinControl* Focused() override {
    for (tk::TWinControl* control : form_->NativeControls()) {
      if (window_->NativeOf(*control) == QApplication::focusWidget()) return control;
    }
    return nullptr;
  }
  std::string SelectedText() override {
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return line != nullptr ? line->selectedText().toStdString() : std::string();
  }
  std::string ShownText(const tk::TEdit& edit) override {
    return qobject_cast<QLineEdit*>(window_->NativeOf(edit))->text().toStdString();
  }
  // Covers the box of Edit1 whichever edit is passed. Typing "ab" raises both counts to 2; one
  // differing text set by code then makes it 3 - 2 = 1.
  int NativeTextWrites(const tk::TEdit&) override { return text_changes_ - text_edits_; }
  tk::TRect NativeBounds(const tk::TWinControl& control) override {
    const QRect r = window_->NativeOf(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  int NativeMoves(const tk::TWinControl& control) override {
    // A widget that never moved has no entry yet; the lookup adds one with 0.
    return moves_.seen[window_->NativeOf(control)];
  }
  bool ShownDown(const tk::TButton& button) override {
    return qobject_cast<QPushButton*>(window_->NativeOf(button))->isDown();
  }
  std::vector<std::uint32_t> Pixels(const tk::TRect& area) override {
    // What the window last put on the screen, not a fresh rendering: a part left
    // unrepainted shows its old pixels.
    const QImage shot = window_->screen()->grabWindow(window_->winId()).toImage();
    std::vector<std::uint32_t> pixels;
    for (int y = area.top; y < area.top + area.height; ++y) {
      for (int x = area.left; x < area.left + area.width; ++x) {
        // Drops the alpha byte: 0xFF112233 becomes 0x112233.
        pixels.push_back(shot.pixel(x, y) & 0xFFFFFFu);
      }
    }
    return pixels;
  }

 private:
  struct MoveCounter : QObject {
    std::map<const QObject*, int> seen;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Move) ++seen[watched];
      // False lets the event go on to the widget; true would swallow it.
      return false;
    }
  };

  // Builds the event by hand so that it carries the caller's timestamp and repeat flag. sendEvent
  // returns only after the widget has handled it.
  static void SendKey(QEvent::Type type, ClickKey key, std::uint64_t time, bool repeat = false) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const bool space = key == ClickKey::Space;
    QKeyEvent event(type, space ? Qt::Key_Space : Qt::Key_Return, Qt::NoModifier,
                    space ? " " : "\r", repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(focused, &event);
  }

  void AnswerOpenReport() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // `answer_` may run the event loop, where the timer fires again with the same box still open;
    // the flag keeps that report from being answered twice.
    if (box == nullptr || answering_) return;
    answering_ = true;
    open_report_ = box;
    const tk::ReportAnswer answer =
        answer_ ? answer_(box->text().toStdString()) : tk::ReportAnswer::Ok;
    // Cleared before the click below, which closes the box and lets the blocked call that raised
    // the report continue.
    open_report_ = nullptr;
    answering_ = false;
    box->button(answer == tk::ReportAnswer::Ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
  }

  tk::TApplication app_;
  TLoggingForm* form_ = nullptr;
  tk::QtFormPeer* window_ = nullptr;
  MoveCounter moves_;
  QTimer watcher_;
  ReportAnswerer answer_;
  bool answering_ = false;
  QMessageBox* open_report_ = nullptr;  // while `answer_` decides it
  int text_changes_ = 0;                // by code and by the user
  int text_edits_ = 0;                  // by the user
};

AIMCLICK_CONFORMANCE_DRIVER(Qt, QtDriver);

}  // namespace
