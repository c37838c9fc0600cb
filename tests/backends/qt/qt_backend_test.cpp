#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "program_resources.h"
#include "qt_game.h"
#include "support/logging_form.h"
#include "toolkit/backends/qt/qt_error_report.h"
#include "toolkit/backends/qt/qt_form_peer.h"
#include "toolkit/core/application.h"
#include "toolkit/core/errors.h"
#include "unit1.h"

namespace {

// The game on the Qt backend, shown on the offscreen platform.
struct QtGameTest : testing::Test, QtGame {
  QPushButton* Target() const {
    return qobject_cast<QPushButton*>(window->NativeOf(*Form1->Button1));
  }
  QPushButton* Start() const {
    return qobject_cast<QPushButton*>(window->NativeOf(*Form1->Button2));
  }

  // Answers the next error report by pressing `button`, and keeps its title and text.
  void AnswerNextReport(QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      report_title = box->windowTitle();
      report_text = box->text();
      report_icon = box->icon();
      report_default_is_ok = box->defaultButton() == box->button(QMessageBox::Ok);
      box->button(button)->click();
    });
  }

  QString report_title, report_text;
  QMessageBox::Icon report_icon = QMessageBox::NoIcon;
  bool report_default_is_ok = false;
};

TEST_F(QtGameTest, WindowHasTheStoredGeometryTextsAndNativeControls) {
  EXPECT_EQ(window->windowTitle(), "Form1");
  EXPECT_EQ(window->size(), QSize(139, 353));
  EXPECT_EQ(window->pos(), QPoint(301, 160));
  EXPECT_EQ(Box()->text(), "0");
  EXPECT_EQ(Box()->geometry().topLeft(), QPoint(504, 0));
  EXPECT_EQ(Box()->width(), 80);
  EXPECT_EQ(Target()->geometry(), QRect(512, 504, 24, 23));
  EXPECT_EQ(Target()->text(), "Button1");
  EXPECT_EQ(Target()->palette().color(QPalette::Button), QColor(0, 255, 255));
  EXPECT_EQ(Start()->geometry(), QRect(584, 0, 75, 25));
  EXPECT_EQ(Start()->text(), "Button2");
  for (QWidget* native : {static_cast<QWidget*>(Box()), static_cast<QWidget*>(Target()),
                          static_cast<QWidget*>(Start())}) {
    EXPECT_TRUE(native->testAttribute(Qt::WA_NativeWindow)) << native->objectName().toStdString();
  }
}

// The target may jump partly over the score box: it lies above the box there, so a click on
// its middle still hits it.
TEST_F(QtGameTest, TargetOverTheScoreBoxLiesAboveIt) {
  window->resize(760, 620);  // wide enough to show the box
  Form1->Button1->SetLeft(495);
  Form1->Button1->SetTop(2);
  const QPoint middle = Target()->geometry().center();
  ASSERT_TRUE(Box()->geometry().contains(middle));
  EXPECT_EQ(window->childAt(middle), Target());
  QTest::mouseClick(window->childAt(middle), Qt::LeftButton);
  EXPECT_EQ(Box()->text(), "1");
}

TEST_F(QtGameTest, FocusStartsOnTheSelectedBoxAndKeysWalkTheControls) {
  EXPECT_TRUE(Box()->hasFocus());
  EXPECT_EQ(Box()->selectedText(), "0");
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* focused;
  };
  const Step walk[] = {
      {Qt::Key_Tab, Qt::NoModifier, Target()},
      {Qt::Key_Tab, Qt::NoModifier, Start()},
      {Qt::Key_Tab, Qt::NoModifier, Box()},
      {Qt::Key_Backtab, Qt::ShiftModifier, Start()},
      {Qt::Key_Left, Qt::NoModifier, Target()},
      {Qt::Key_Down, Qt::NoModifier, Start()},
      {Qt::Key_Right, Qt::NoModifier, Box()},
      {Qt::Key_Right, Qt::NoModifier, Box()},  // in the box the arrows move the caret
      {Qt::Key_Up, Qt::NoModifier, Box()},
  };
  for (const Step& step : walk) {
    QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), step.focused)
        << "after key "
        << QKeySequence(QKeyCombination(step.modifiers, step.key)).toString().toStdString();
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Box()->selectedText(), "0") << "the box selects its text when tabbed into";
}

TEST_F(QtGameTest, MouseSpaceAndEnterOnTheTargetEachScoreOnce) {
  int moves = 0;
  struct MoveCounter : QObject {
    int& moves;
    explicit MoveCounter(int& m) : moves(m) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Move) ++moves;
      return false;
    }
  } counter(moves);
  Target()->installEventFilter(&counter);
  QTest::mouseClick(Target(), Qt::LeftButton);
  EXPECT_EQ(Box()->text(), "1");
  // The handler sets Left, then Top; the native button moves once, after it returns.
  QCoreApplication::processEvents();
  EXPECT_EQ(Target()->pos(), QPoint(Form1->Button1->Left(), Form1->Button1->Top()));
  EXPECT_EQ(moves, 1);
  Target()->removeEventFilter(&counter);
  Target()->setFocus(Qt::TabFocusReason);
  QTest::keyPress(Target(), Qt::Key_Space);
  QTest::qWait(200);
  EXPECT_EQ(Box()->text(), "1") << "Space clicks on its release";
  QTest::keyRelease(Target(), Qt::Key_Space);
  QTest::qWait(200);  // the release counts once no repeat of the key follows it
  EXPECT_EQ(Box()->text(), "2");
  QTest::keyPress(Target(), Qt::Key_Return);
  QTest::qWait(200);
  EXPECT_EQ(Box()->text(), "2") << "Enter clicks on its release";
  QTest::keyRelease(Target(), Qt::Key_Return);
  QTest::qWait(200);
  EXPECT_EQ(Box()->text(), "3");
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

// The mouse clicks the target as it clicks any Qt button, and the click comes before the
// button is painted: Qt's own button paints it on the press and again before the click, each
// time waiting for the X server, which delayed the target's jump.
TEST_F(QtGameTest, MouseClicksTheTargetWhenPressedAndReleasedOnItBeforeAnyPaint) {
  struct Gesture {
    const char* what;
    Qt::MouseButton button;
    std::vector<QPoint> moves_while_held;
    QPoint release_at;
    int hits;
  };
  const QPoint on(12, 11), off(40, 40);
  const Gesture gestures[] = {
      {"pressed and released on it", Qt::LeftButton, {}, on, 1},
      {"released off it", Qt::LeftButton, {off}, off, 0},
      {"dragged off and back", Qt::LeftButton, {off, on}, on, 1},
      {"the right button", Qt::RightButton, {}, on, 0},
  };
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      paints += event->type() == QEvent::Paint;
      return false;
    }
  } counter;
  window->resize(800, 600);  // the target in view, where it is painted
  for (const Gesture& gesture : gestures) {
    QPushButton* target = Target();
    target->installEventFilter(&counter);
    counter.paints = 0;
    int paints_at_hit = -1;
    const auto hit =
        QObject::connect(Box(), &QLineEdit::textChanged, [&] { paints_at_hit = counter.paints; });
    const QString before = Box()->text();
    QTest::mousePress(target, gesture.button, Qt::NoModifier, on);
    EXPECT_EQ(target->isDown(), gesture.button == Qt::LeftButton) << gesture.what;
    for (const QPoint& at : gesture.moves_while_held) {
      QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, gesture.button,
                       Qt::NoModifier);
      QApplication::sendEvent(target, &move);
      EXPECT_EQ(target->isDown(), gesture.button == Qt::LeftButton && at == on) << gesture.what;
    }
    QTest::mouseRelease(target, gesture.button, Qt::NoModifier, gesture.release_at);
    QObject::disconnect(hit);
    target->removeEventFilter(&counter);
    EXPECT_EQ(Box()->text().toInt() - before.toInt(), gesture.hits) << gesture.what;
    EXPECT_FALSE(target->isDown()) << gesture.what;
    if (gesture.hits > 0) {
      EXPECT_EQ(paints_at_hit, 0) << gesture.what;
    }
    QCoreApplication::processEvents();
  }
}

// Held and repeated Space and Enter run on every backend in the conformance suite, sent one at
// a time. Here, what only Qt's queue meets: strokes posted as the display sends them, both ways
// Qt hands over a held key's repeats, and the keypad's Enter, which the conformance driver does
// not press.

// Key events for the focused target, with the display's timestamps in milliseconds.
struct Stroke {
  bool press;
  int key;
  ulong time;
  bool repeat = false;  // Qt's mark
};

enum class Repeats {
  PressesAlone,  // X with detectable auto-repeat: further presses, which Qt does not mark
  MarkedPairs,   // Wayland, and X when Qt reads both: a release and a press, both marked
};

// A key held from `from` to `to`, repeated after 660 ms every 40 ms.
std::vector<Stroke> Held(int key, ulong from, ulong to, Repeats repeats = Repeats::PressesAlone) {
  std::vector<Stroke> strokes{{true, key, from}};
  for (ulong time = from + 660; time < to; time += 40) {
    if (repeats == Repeats::MarkedPairs) strokes.push_back({false, key, time, true});
    strokes.push_back({true, key, time, repeats == Repeats::MarkedPairs});
  }
  strokes.push_back({false, key, to});
  return strokes;
}

std::vector<Stroke> operator+(std::vector<Stroke> first, const std::vector<Stroke>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

struct KeyPresses {
  const char* what;
  std::vector<Stroke> strokes;
  int clicks;
};

void PrintTo(const KeyPresses& presses, std::ostream* out) { *out << presses.what; }

class KeyPressTest : public QtGameTest, public testing::WithParamInterface<KeyPresses> {
 protected:
  // Queues the strokes for the target as they come from the display, and has Qt deliver them.
  void Send(std::vector<Stroke>::const_iterator from, std::vector<Stroke>::const_iterator to) {
    for (auto stroke = from; stroke != to; ++stroke) {
      auto* event =
          new QKeyEvent(stroke->press ? QEvent::KeyPress : QEvent::KeyRelease, stroke->key,
                        Qt::NoModifier, stroke->key == Qt::Key_Space ? " " : "\r", stroke->repeat);
      event->setTimestamp(stroke->time);
      QCoreApplication::postEvent(Target(), event);
    }
    QCoreApplication::processEvents();
  }
};

// The display marks every repeat here, so the click comes with the release, with no wait.
TEST_P(KeyPressTest, EachPhysicalPressClicksOnceOnItsRelease) {
  Target()->setFocus(Qt::TabFocusReason);
  const std::vector<Stroke>& strokes = GetParam().strokes;
  Send(strokes.begin(), strokes.end() - 1);
  EXPECT_EQ(Box()->text().toInt(), GetParam().clicks - 1) << "before the last release";
  Send(strokes.end() - 1, strokes.end());
  EXPECT_EQ(Box()->text().toInt(), GetParam().clicks) << "at the last release";
  QTest::qWait(100);
  EXPECT_EQ(Box()->text().toInt(), GetParam().clicks) << "some time after it";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressTest,
    testing::Values(KeyPresses{"SpaceHeld", Held(Qt::Key_Space, 1000, 2000), 1},
                    KeyPresses{"EnterHeldMarkedPairs",
                               Held(Qt::Key_Return, 1000, 2000, Repeats::MarkedPairs), 1},
                    KeyPresses{"KeypadEnterHeld", Held(Qt::Key_Enter, 1000, 2000), 1},
                    KeyPresses{"SpaceTappedThenHeld",
                               Held(Qt::Key_Space, 1000, 1100) +
                                   Held(Qt::Key_Space, 1300, 3000, Repeats::MarkedPairs),
                               2}),
    [](const testing::TestParamInfo<KeyPresses>& info) { return std::string(info.param.what); });

// A timer whose handler fails once: the report it raises stays open while the timer ticks on.
TEST(QtTimerTest, ReportRaisedByATickHoldsBackNoTicks) {
  const tk::Resources resources{{{"TLoggingForm", kLoggingLayout}}, {}};
  tk::TApplication app(TestQtBackend(), resources);
  app.Initialize();
  TLoggingForm* form = nullptr;
  app.CreateForm(form);
  int ticks = 0;
  form->on_timer = [&ticks] {
    if (++ticks == 1) throw tk::Exception("the first tick fails");
  };
  constexpr int kWanted = 5;
  int ticks_while_open = -1;
  QElapsedTimer open_for;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || ticks_while_open >= 0) return;
    if (!open_for.isValid()) open_for.start();
    if (ticks - 1 >= kWanted || open_for.elapsed() > 5000) {
      ticks_while_open = ticks - 1;
      box->button(QMessageBox::Ok)->click();
    }
  });
  watch.start(5);
  form->Timer1->SetInterval(10);
  form->Timer1->SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks_while_open >= 0; }, 10000));
  EXPECT_GE(ticks_while_open, kWanted);
  EXPECT_FALSE(app.ReportOpen());
  EXPECT_FALSE(app.Terminated());
}

TEST_F(QtGameTest, TypingRaisesOneChangePerEditAndStepsTheLadder) {
  struct Edit {
    const char* what;
    std::function<void()> act;
    const char* text;  // in the box and in the core
    std::uint32_t interval;
    int caret;  // where the caret stands afterwards, or -1
  };
  const auto type = [this](const char* keys) { QTest::keyClicks(Box(), keys); };
  const Edit edits[] = {
      {"type 2", [&] { type("2"); }, "2", 3000, -1},
      {"type 0", [&] { type("0"); }, "20", 2600, -1},
      {"Left, then type 1",
       [&] {
         QTest::keyClick(Box(), Qt::Key_Left);
         type("1");
       },
       "210", 2200, 2},  // the caret stays where the user put it
      // Undo and paste are edits too: the score follows the box.
      {"undo", [&] { QTest::keyClick(Box(), Qt::Key_Z, Qt::ControlModifier); }, "20", 1800, -1},
      {"paste over everything",
       [&] {
         QApplication::clipboard()->setText("30");
         Box()->selectAll();
         QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
       },
       "30", 1400, -1},
  };
  for (const Edit& edit : edits) {
    edit.act();
    EXPECT_EQ(Box()->text(), edit.text) << edit.what;
    EXPECT_EQ(Form1->Edit1->Text(), edit.text) << edit.what;
    EXPECT_EQ(Form1->Timer1->Interval(), edit.interval) << edit.what;
    if (edit.caret >= 0) {
      EXPECT_EQ(Box()->cursorPosition(), edit.caret) << edit.what;
    }
  }
}

TEST_F(QtGameTest, StartButtonClickWritesTheLabel) {
  QTest::mouseClick(Start(), Qt::LeftButton);
  EXPECT_EQ(Form1->Label1->Caption(), "Интервал: 3000 мс ");
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

TEST_F(QtGameTest, UnreadableTextBringsUpTheReportWithTheExactText) {
  AnswerNextReport(QMessageBox::Ok);
  QTest::keyClicks(Box(), "a");
  EXPECT_EQ(report_title, "qt_backend_tests");
  EXPECT_EQ(report_text,
            "\"a\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
            "Press Cancel to kill the program.");
  EXPECT_EQ(report_icon, QMessageBox::Critical);
  EXPECT_TRUE(report_default_is_ok);
  EXPECT_FALSE(app->Terminated());
  EXPECT_EQ(Box()->text(), "a");
}

TEST_F(QtGameTest, CtrlCCopiesTheWholeReportAndLeavesItOpen) {
  QString copied;
  bool open_after_copy = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    copied = QApplication::clipboard()->text();
    open_after_copy = box->isVisible() && box->clickedButton() == nullptr;
    box->button(QMessageBox::Ok)->click();
  });
  QTest::keyClicks(Box(), "a");
  EXPECT_EQ(copied,
            "---------------------------\n"
            "qt_backend_tests\n"
            "---------------------------\n"
            "\"a\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
            "Press Cancel to kill the program.\n"
            "---------------------------\n"
            "OK   Cancel   \n"
            "---------------------------\n");
  EXPECT_TRUE(open_after_copy);
  EXPECT_FALSE(app->Terminated());
}

TEST(QtErrorReportTest, ShortenedReportShowsItsDetailsAndCtrlCCopiesTheWholeText) {
  const tk::ErrorReport report = tk::MakeErrorReport("aimclick", std::string(5000, '9'));
  tk::QtErrorReport box(report, nullptr);
  box.show();
  QApplication::clipboard()->clear();
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), report.copy);
  EXPECT_EQ(box.detailedText().toStdString(), report.details);
  EXPECT_EQ(box.text().toStdString(), report.text);
}

TEST_F(QtGameTest, PreciseTimerTicksThroughTheEventLoop) {
  QTest::mouseClick(Target(), Qt::LeftButton);
  Form1->Timer1->SetInterval(20);
  EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit1->Text() == "-2"; }, 2000));
  EXPECT_EQ(Box()->text(), "-2");
}

TEST_F(QtGameTest, PlayAreaTurnsPurpleUnderTheControlsAfterATick) {
  window->resize(800, 600);
  QTest::mouseClick(Target(), Qt::LeftButton);
  const QColor background = window->grab().toImage().pixelColor(700, 300);
  Form1->Timer1Timer(Form1->Timer1);  // as its tick runs it
  QTest::qWait(50);                   // the repaint runs from the event loop
  const QImage shot = window->grab().toImage();
  const QColor purple(128, 0, 128);
  EXPECT_EQ(shot.pixelColor(0, 300), purple);
  EXPECT_EQ(shot.pixelColor(657, 543), purple);
  EXPECT_EQ(shot.pixelColor(658, 300), background);
  EXPECT_EQ(shot.pixelColor(300, 544), background);
  // The box and the start button are drawn over the play area, and the label's text too.
  EXPECT_NE(shot.pixelColor(Box()->geometry().center()), purple);
  EXPECT_NE(shot.pixelColor(Start()->geometry().center()), purple);
  bool label_ink = false;
  for (int x = 504; x < 560; ++x) {
    for (int y = 24; y < 37; ++y) label_ink = label_ink || shot.pixelColor(x, y) != purple;
  }
  EXPECT_TRUE(label_ink);
}

TEST_F(QtGameTest, ClickOnThePlayAreaChangesNothing) {
  window->resize(800, 600);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(510, 30));  // on the label
  EXPECT_EQ(Box()->text(), "0");
  EXPECT_FALSE(Form1->Timer1->Enabled());
}

// The label's extent is measured once per text, and again when the form's font changes.
TEST_F(QtGameTest, TextExtentFollowsTheFormsFont) {
  const std::string caption = "Интервал: 3000 мс";
  const tk::TSize before = window->TextExtent(caption);
  EXPECT_GT(before.width, 0);
  QFont bigger = window->font();
  bigger.setPointSizeF(bigger.pointSizeF() * 2);
  window->setFont(bigger);
  const tk::TSize after = window->TextExtent(caption);
  EXPECT_GT(after.width, before.width);
  EXPECT_GT(after.height, before.height);
}

using QtGameDeathTest = QtGameTest;

TEST_F(QtGameDeathTest, CancelEndsTheProcessWithStatusZero) {
  EXPECT_EXIT(
      {
        AnswerNextReport(QMessageBox::Cancel);
        QTest::keyClicks(Box(), "a");
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
