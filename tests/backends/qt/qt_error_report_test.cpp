// The error report on the Qt backend when the failure quotes a huge text: it must come up
// once, fit on the screen and keep the failure's message whole within reach.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "program_resources.h"
#include "qt_game.h"
#include "toolkit/backends/qt/qt_form_peer.h"
#include "toolkit/core/report_text.h"
#include "unit1.h"

// Failures show texts as text, and only the start of a huge one.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.left(300).toStdString() << (text.size() > 300 ? "\"... (" : "\" (")
       << text.size() << " units)";
}

namespace {

// The report box's text and details as the core shortens them.
QString ShownReportText(const QString& text) {
  return QString::fromStdString(tk::ShownReportText(text.toStdString()));
}

QString ShownDetailsText(const QString& text) {
  return QString::fromStdString(tk::ShownDetailsText(text.toStdString()));
}

// The game on the Qt backend, shown on the offscreen platform, with every report answered OK
// and recorded.
struct HugePasteTest : testing::Test, QtGame {
  HugePasteTest() {
    answering.setInterval(0);
    QObject::connect(&answering, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      ++reports;
      shown = box->text();
      details = box->detailedText();
      size = box->size();
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      copied = QApplication::clipboard()->text();
      box->button(QMessageBox::Ok)->click();
    });
    answering.start();
  }

  static QString FullReport(const QString& pasted) {
    const QString message = "\"" + pasted + "\" is an invalid integer";
    return QString::fromStdString(tk::ErrorReportText(message.toStdString()));
  }

  bool FitsTheScreen() const {
    return QApplication::primaryScreen()->availableGeometry().size().expandedTo(size) ==
           QApplication::primaryScreen()->availableGeometry().size();
  }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Box()->selectAll();
    QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
  }

  QTimer answering;
  int reports = 0;
  QString shown, details, copied;
  QSize size;
};

TEST_F(HugePasteTest, OneReportThatFitsTheScreenAndHoldsTheWholeMessage) {
  // A mebibyte of text from a file: lines of a hundred digits.
  QString pasted = QString(99, u'7') + u'\n';
  pasted = pasted.repeated((1 << 20) / pasted.size());
  pasted.chop(1);
  Paste(pasted);

  EXPECT_EQ(Form1->Edit1->Text(), pasted.toStdString()) << "the box keeps the whole paste";
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(shown, ShownReportText(FullReport(pasted)));
  // The details show what they can lay out at once; Ctrl+C copies the whole text, last.
  EXPECT_EQ(details, ShownDetailsText(FullReport(pasted)));
  EXPECT_LE(details.size(), qsizetype{2 * tk::kDetailsEnds + 100});
  EXPECT_TRUE(copied.endsWith("\n" + FullReport(pasted) + "\n---------------------------\n"));
  // 10485 pasted lines and the three of the instructions: the first three and last four
  // are shown, and the last pasted line, with the end of the message, is 123 long.
  const QString digits(99, u'7');
  EXPECT_EQ(shown, "\"" + digits + "\n" + digits + "\n" + digits + "\n…(10481 lines left out)…\n" +
                       QString(40, u'7') + " …(43 characters left out)… " + QString(16, u'7') +
                       "\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
                       "Press Cancel to kill the program.");
  EXPECT_TRUE(FitsTheScreen());

  // The game goes on: a score typed over the paste is read again.
  Box()->selectAll();
  QTest::keyClicks(Box(), "5");
  EXPECT_EQ(Form1->Edit1->Text(), "5");
  // Undo goes on working for ordinary edits, but the box keeps no history of the paste: once
  // the user leaves it alone, a fresh box takes its place.
  const QLineEdit* pasted_into = Box();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box() != pasted_into; }, 5000));
  EXPECT_EQ(Box()->text(), "5");
  QTest::keyClicks(Box(), "6");
  QTest::keyClick(Box(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Box()->text(), "5");
  QTest::keyClick(Box(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Box()->text(), "5") << "undo brought back the paste or what it replaced";
  EXPECT_EQ(reports, 1);
  QTest::mouseClick(qobject_cast<QWidget*>(window->NativeOf(*Form1->Button1)), Qt::LeftButton);
  EXPECT_EQ(Form1->Edit1->Text(), "6");
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(app->Terminated());
}

TEST_F(HugePasteTest, OneLineWithoutBlanksIsShortenedInItsMiddle) {
  const QString pasted(1 << 20, u'9');
  Paste(pasted);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(details, ShownDetailsText(FullReport(pasted)));
  EXPECT_TRUE(copied.endsWith("\n" + FullReport(pasted) + "\n---------------------------\n"));
  // The message line: a quote, 2^20 nines and 24 characters of "\" is an invalid integer.",
  // less the 40 kept at each end.
  EXPECT_EQ(shown.section(u'\n', 0, 0), "\"" + QString(39, u'9') +
                                            " …(1048521 characters left out)… " +
                                            QString(16, u'9') + "\" is an invalid integer.");
  EXPECT_TRUE(FitsTheScreen());
}

}  // namespace
