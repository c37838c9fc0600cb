/*
 * A message box that composes its own clipboard text: SetWholeText keeps the full report beside
 * the shorter details shown, and the copy key joins it to the title, text and button labels.
 */
#include "qt_error_report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace tk {

void QtErrorReport::SetWholeText(const std::string& whole, const std::string& details) {
  whole_text_ = QString::fromStdString(whole);
  setDetailedText(QString::fromStdString(details));
}

QString QtErrorReport::CopyText() const {
  const QString line = QStringLiteral("---------------------------\n");
  QString buttons_row;
  // The mnemonic mark is dropped, so a label "&OK" adds "OK" and three spaces.
  for (QAbstractButton* button : buttons()) buttons_row += button->text().remove(u'&') + "   ";
  QString copied =
      line + windowTitle() + "\n" + line + text() + "\n" + line + buttons_row + "\n" + line;
  // A shortened report offers its whole text; the copy holds all of it, last.
  if (!whole_text_.isEmpty()) copied += whole_text_ + "\n" + line;
  return copied;
}

void QtErrorReport::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopyText());
    event->accept();
    return;
  }
  // Other keys, Escape among them, keep their dialog meaning.
  QMessageBox::keyPressEvent(event);
}

}  // namespace tk
