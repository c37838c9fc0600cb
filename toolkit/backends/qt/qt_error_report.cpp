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
  return line + windowTitle() + "\n" + line + text() + "\n" + line + buttons_row + "\n" + line;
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
