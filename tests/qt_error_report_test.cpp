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
#include "toolkit/backends/qt/qt_form_window.h"
#include "toolkit/backends/qt/qt_report_text.h"
#include "unit1.h"

// Failures show texts as text, and only the start of a huge one.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.left(300).toStdString() << (text.size() > 300 ? "\"... (" : "\" (")
       << text.size() << " units)";
}

namespace {

struct Shortening {
  const char* what;
  QString text;
  QString shown;
};

QString Lines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QString::number(i);
  return lines.join(u'\n');
}

class ShownReportText : public testing::TestWithParam<Shortening> {};

TEST_P(ShownReportText, KeepsBothEndsAndCountsWhatIsLeftOut) {
  EXPECT_EQ(tk::ShownReportText(GetParam().text), GetParam().shown);
}

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownReportText,
    testing::Values(
        Shortening{"an ordinary report",
                   QString::fromStdString(tk::ErrorReportText("\"a\" is an invalid integer")),
                   QString::fromStdString(tk::ErrorReportText("\"a\" is an invalid integer"))},
        Shortening{"longest line kept whole", QString(100, u'7'), QString(100, u'7')},
        Shortening{"one character over", QString(40, u'1') + QString(21, u'2') + QString(40, u'3'),
                   QString(40, u'1') + " …(21 characters left out)… " + QString(40, u'3')},
        Shortening{"most lines kept whole", Lines(8), Lines(8)},
        Shortening{"one line over", Lines(9), "1\n2\n3\n…(2 lines left out)…\n6\n7\n8\n9"},
        Shortening{"long lines among many",
                   QString(101, u'a') + "\n" + Lines(8) + "\n" + QString(101, u'z'),
                   QString(40, u'a') + " …(21 characters left out)… " + QString(40, u'a') +
                       "\n1\n2\n…(3 lines left out)…\n6\n7\n8\n" + QString(40, u'z') +
                       " …(21 characters left out)… " + QString(40, u'z')},
        Shortening{
            "no character cut in two", "a" + kSmile.repeated(100),
            "a" + kSmile.repeated(19) + " …(61 characters left out)… " + kSmile.repeated(20)}),
    [](const testing::TestParamInfo<Shortening>& info) {
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

class ShownDetailsText : public testing::TestWithParam<Shortening> {};

TEST_P(ShownDetailsText, KeepsBothEndsAndCountsWhatIsLeftOut) {
  EXPECT_EQ(tk::ShownDetailsText(GetParam().text), GetParam().shown);
}

const QString kDetailsMark = "\n…(%1 characters left out here; Ctrl+C copies the whole report)…\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownDetailsText,
    testing::Values(
        Shortening{"longest kept whole", QString(4096, u'7'), QString(4096, u'7')},
        Shortening{"one character over", QString(2048, u'1') + u'2' + QString(2048, u'3'),
                   QString(2048, u'1') + kDetailsMark.arg(1) + QString(2048, u'3')},
        Shortening{"a mebibyte of lines", Lines(200000),
                   Lines(200000).left(2048) + kDetailsMark.arg(Lines(200000).size() - 4096) +
                       Lines(200000).right(2048)},
        Shortening{"no character cut in two", "a" + kSmile.repeated(3000),
                   "a" + kSmile.repeated(1023) + kDetailsMark.arg(953) + kSmile.repeated(1024)}),
    [](const testing::TestParamInfo<Shortening>& info) {
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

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
  EXPECT_EQ(shown, tk::ShownReportText(FullReport(pasted)));
  // The details show what they can lay out at once; Ctrl+C copies the whole text, last.
  EXPECT_EQ(details, tk::ShownDetailsText(FullReport(pasted)));
  EXPECT_LE(details.size(), 2 * tk::kDetailsEnds + 100);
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
  EXPECT_EQ(details, tk::ShownDetailsText(FullReport(pasted)));
  EXPECT_TRUE(copied.endsWith("\n" + FullReport(pasted) + "\n---------------------------\n"));
  // The message line: a quote, 2^20 nines and 24 characters of "\" is an invalid integer.",
  // less the 40 kept at each end.
  EXPECT_EQ(shown.section(u'\n', 0, 0), "\"" + QString(39, u'9') +
                                            " …(1048521 characters left out)… " +
                                            QString(16, u'9') + "\" is an invalid integer.");
  EXPECT_TRUE(FitsTheScreen());
}

}  // namespace
