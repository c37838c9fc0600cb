#include "qt_error_report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace tk {

QString QtErrorReport::CopyText() const {
  const QString line = QStringLiteral("---------------------------\n");
  QString buttons_row;
  for (QAbstractButton* button : buttons()) buttons_row += button->text().remove(u'&') + "   ";
  QString copied =
      line + windowTitle() + "\n" + line + text() + "\n" + line + buttons_row + "\n" + line;
  // A shortened report keeps its whole text under the details; the copy holds it too.
  if (!detailedText().isEmpty()) copied += detailedText() + "\n" + line;
  return copied;
}

void QtErrorReport::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopyText());
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

}  // namespace tk
